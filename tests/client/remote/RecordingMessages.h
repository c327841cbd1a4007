/*
 * While alive it is registered through SetMessages, and it unregisters on destruction, so each
 * instance covers one test scope; show() keeps the text, type, buttons and preselected button of
 * each box.
 */
#pragma once
// A message-box seam that records every box and answers as scripted.
#include "common/MessageBox.h"
#include <QStringList>

namespace nervalo::testing {

class RecordingMessages final : public MessageBoxes {
public:
    RecordingMessages() { SetMessages(this); }
    ~RecordingMessages() override { SetMessages(nullptr); }

    DialogButton show(const QString& text, DialogType type, const DialogButtons& buttons,
                      DialogButton preselected) override {
        boxes << text;
        types << type;
        lastButtons = buttons;
        lastPreselected = preselected;
        // With answer left at None, the box behaves as if the user accepted the preselected
        // button.
        return answer == DialogButton::None ? preselected : answer;
    }
    void showPlain(const QString& text) override { plain << text; }

    QStringList plain;
    QStringList boxes;
    QList<DialogType> types;
    DialogButtons lastButtons;
    DialogButton lastPreselected = DialogButton::None;
    DialogButton answer = DialogButton::None; // None: answer the preselected button
};

} // namespace nervalo::testing
