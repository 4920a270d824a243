#pragma once
// The identification page Fra3FrmInpu: project code, description, startup
// date, remarks and five revision dates, with Continue and Back. The boxes
// take any key, at most 50 characters, and have no check on leaving; typing
// in them is what offers Continue and saving (the window applies it when
// `identityEdited` arrives).

#include "projectinputs.h"

#include <QGroupBox>

#include <array>

class QLabel;
class QPushButton;

namespace norix {

class InputField;
struct FieldContext;

class IdentificationPage : public QGroupBox {
    Q_OBJECT
public:
    IdentificationPage(QWidget* parent, FieldContext& context);

    // Place and size of the page and its rows, in twips, for a page area of
    // `areaWidth` by `areaHeight` with the logo `logoHeight` tall.
    void arrange(double areaWidth, double areaHeight, double logoHeight);

    InputField* code() const { return m_code; }
    InputField* description() const { return m_description; }
    InputField* date() const { return m_date; }
    InputField* remarks() const { return m_remarks; }
    InputField* revisionDate(int number) const; // 1..5
    QPushButton* continueButton() const { return m_continue; }
    QPushButton* backButton() const { return m_back; }

    // Code, description and startup date filled in (neither "" nor " ").
    bool isComplete() const;
    // Every box emptied.
    void emptyTexts();

    ProjectIdentity identity() const;
    void setIdentity(const ProjectIdentity& identity);

signals:
    // A key typed in the code or the description, or a change of the text
    // of the date, the remarks or a revision date.
    void identityEdited();
    void continueClicked();
    void backClicked();

private:
    InputField* m_code;
    InputField* m_description;
    InputField* m_date;
    InputField* m_remarks;
    std::array<InputField*, 5> m_revisions{};
    QLabel* m_codeLabel;
    QLabel* m_descriptionLabel;
    QLabel* m_dateLabel;
    QLabel* m_remarksLabel;
    QLabel* m_revisionLabel;
    std::array<QLabel*, 5> m_revisionNumbers{};
    QPushButton* m_continue;
    QPushButton* m_back;
};

} // namespace norix
