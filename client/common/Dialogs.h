#pragma once
// Running a window modally, behind a seam: production calls exec(); tests
// install a runner that drives or answers the dialog, so no test blocks on a
// real modal loop.
#include <QDialog>
#include <functional>

namespace nervalo {

// Shows `dialog` modally and returns its result (QDialog::Accepted or Rejected).
int ExecDialog(QDialog& dialog);

// Replaces the runner (tests); nullptr restores exec().
void SetDialogRunner(std::function<int(QDialog&)> runner);

} // namespace nervalo
