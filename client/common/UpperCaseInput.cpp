/*
 * Installs a validator, owned by the line edit, that upper-cases the whole input on every
 * validation and accepts any text.
 */
#include "UpperCaseInput.h"
#include <QLineEdit>
#include <QValidator>

namespace nervalo {

namespace {
class UpperCaseValidator final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};
} // namespace

void UpperCaseInput(QLineEdit* edit) {
    edit->setValidator(new UpperCaseValidator(edit));
}

} // namespace nervalo
