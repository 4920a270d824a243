#pragma once
// The hint box TxtFrmInpu: a locked, yellow, multi-line box beside the
// input frames that shows the hint of the field in focus. It takes no typed
// characters and no focus; a click in it asks for the focus to go to the
// first input field.

#include <QPlainTextEdit>

namespace norix {

class HintBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit HintBox(QWidget* parent);

    // Visible, emptied, then the hint.
    void showHint(const QString& hint);
    void emptyText();

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace norix
