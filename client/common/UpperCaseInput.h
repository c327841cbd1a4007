#pragma once
// Upper-case input for a line edit: every character typed or pasted arrives
// in upper case (Unicode casing, so "i" and "ı" both become "I", "ş" "Ş").
class QLineEdit;

namespace nervalo {

void UpperCaseInput(QLineEdit* edit);

} // namespace nervalo
