#include "designcheckwindow.h"

#include "childwindowhost.h"
#include "reportprinter.h"
#include "reviewprintout.h"
#include "usertexts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace norix {

namespace {

const QStringList Columns = {QString::fromLatin1(texts::CheckPartColumn),
                             QString::fromLatin1(texts::CheckColumn),
                             QString::fromLatin1(texts::CheckValueColumn),
                             QString::fromLatin1(texts::CheckLimitColumn),
                             QString::fromLatin1(texts::CheckVerdictColumn),
                             QStringLiteral("Note"),
                             QStringLiteral("Suggested")};

// The window's title until a design is checked, and the table's name.
const QString CheckTitle = QStringLiteral("Design check");

const QString ListedRectifier = QStringLiteral("as listed");

QString withUnit(double value, const std::string& unit) {
    QString text = QString::fromStdString(CheckNumberText(value));
    if (!unit.empty())
        text += QLatin1Char(' ') + QString::fromStdString(unit);
    return text;
}

QLineEdit* partField(const QString& name, const QString& hint, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setPlaceholderText(QStringLiteral("as listed"));
    field->setAccessibleName(hint);
    field->setMaximumWidth(90);
    return field;
}

} // namespace

QColor DesignCheckWindow::colourFor(Verdict verdict) {
    switch (verdict) {
    case Verdict::Pass:
        return QColor(192, 255, 192);
    case Verdict::Warning:
        return QColor(255, 255, 0);
    case Verdict::Fail:
        return QColor(255, 96, 96);
    }
    return QColor(255, 96, 96);
}

DesignCheckWindow::DesignCheckWindow(ChildWindowHost& host, QWidget* parent)
    : QDialog(parent), m_host(host), m_logo(ReportLogo(host.programFolder())) {
    setObjectName(QStringLiteral("FrmCheck"));
    setWindowTitle(CheckTitle);
    setModal(false);

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("LblCheckSummary"));
    // It shows the project's name, which is the user's text, not markup.
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setWordWrap(true);

    m_table = new QTableWidget(0, static_cast<int>(Columns.size()), this);
    m_table->setObjectName(QStringLiteral("GrdCheck"));
    m_table->setHorizontalHeaderLabels(Columns);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setWordWrap(true);
    m_table->verticalHeader()->setVisible(false);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(NoteColumn, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(SuggestionColumn, QHeaderView::Stretch);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->setAccessibleName(CheckTitle);

    // The parts fitted in place of the listed ones.
    auto* parts = new QHBoxLayout;
    parts->addWidget(new QLabel(QStringLiteral("Parts fitted:  C10 (nF)"), this));
    m_c10 = partField(QStringLiteral("TxtCheckC10"), QStringLiteral("C10 fitted, nF"), this);
    parts->addWidget(m_c10);
    parts->addWidget(new QLabel(QStringLiteral("Rx (kohm)"), this));
    m_rx = partField(QStringLiteral("TxtCheckRx"), QStringLiteral("Rx fitted, kohm"), this);
    parts->addWidget(m_rx);
    parts->addWidget(new QLabel(QStringLiteral("D4 (V)"), this));
    m_zener = partField(QStringLiteral("TxtCheckZener"),
                        QStringLiteral("Breakdown voltage of the Zener D4 fitted, V"), this);
    parts->addWidget(m_zener);
    parts->addWidget(new QLabel(QStringLiteral("D2"), this));
    m_rectifier = new QComboBox(this);
    m_rectifier->setObjectName(QStringLiteral("CmbCheckD2"));
    m_rectifier->setAccessibleName(QStringLiteral("Output rectifier D2 fitted"));
    m_rectifier->addItem(ListedRectifier);
    for (const RectifierRatings& part : OutputRectifierParts())
        m_rectifier->addItem(QString::fromLatin1(part.name.data(), int(part.name.size())));
    parts->addWidget(m_rectifier);
    m_review = new QPushButton(QStringLiteral("Review with these parts"), this);
    m_review->setObjectName(QStringLiteral("CmdCheckReview"));
    connect(m_review, &QPushButton::clicked, this, &DesignCheckWindow::reviewWithFittedParts);
    parts->addWidget(m_review);
    parts->addStretch(1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("CmdCheckClose"));
    m_print = buttons->addButton(QStringLiteral("Print"), QDialogButtonBox::ActionRole);
    m_print->setObjectName(QStringLiteral("CmdCheckPrint"));
    m_print->setEnabled(false);
    connect(m_print, &QPushButton::clicked, this, &DesignCheckWindow::print);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_table, 1);
    layout->addLayout(parts);
    layout->addWidget(buttons);
    resize(1240, 680);
}

void DesignCheckWindow::showCheck(const QString& title, const DesignCheck& check, Reviewer reviewer,
                                  const NumberLocale& locale) {
    m_title = title;
    m_reviewer = std::move(reviewer);
    m_locale = locale;
    for (QLineEdit* field : {m_c10, m_rx, m_zener})
        field->clear();
    m_rectifier->setCurrentIndex(0);
    m_review->setEnabled(static_cast<bool>(m_reviewer));
    setWindowTitle(QString::fromLatin1(texts::DesignCheckHeading) + title);
    fill(check, {});
}

void DesignCheckWindow::fill(const DesignCheck& check, const FittedParts& fitted) {
    m_check = check;
    m_fitted = fitted;
    int counts[3] = {0, 0, 0};
    m_table->setRowCount(static_cast<int>(check.items.size()));
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const DesignCheckItem& item = check.items[static_cast<std::size_t>(row)];
        ++counts[static_cast<int>(item.verdict)];
        const QString cells[] = {QString::fromStdString(item.group),
                                 QString::fromStdString(item.name),
                                 withUnit(item.value, item.unit),
                                 withUnit(item.limit, item.unit),
                                 QString::fromLatin1(VerdictName(item.verdict)),
                                 QString::fromStdString(item.message),
                                 QString::fromStdString(item.suggestion)};
        for (int column = 0; column < static_cast<int>(Columns.size()); ++column) {
            auto* cell = new QTableWidgetItem(cells[column]);
            cell->setBackground(colourFor(item.verdict));
            cell->setForeground(Qt::black);
            if (column == ValueColumn || column == LimitColumn)
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_table->setItem(row, column, cell);
        }
    }
    m_table->resizeRowsToContents();
    m_table->setCurrentItem(nullptr);
    QString summary = check.items.empty() ? QStringLiteral("The design has no results to check.")
                                          : QStringLiteral("%1: %2 pass, %3 warning, %4 fail.")
                                                .arg(m_title)
                                                .arg(counts[0])
                                                .arg(counts[1])
                                                .arg(counts[2]);
    if (const std::string parts = FittedPartsText(fitted); !parts.empty())
        summary += QLatin1Char(' ') + QString::fromStdString(parts);
    m_summary->setText(summary);
    m_print->setEnabled(!check.items.empty());
}

void DesignCheckWindow::reviewWithFittedParts() {
    if (!m_reviewer)
        return;
    FittedParts fitted;
    const std::pair<QLineEdit*, std::optional<double> FittedParts::*> fields[] = {
        {m_c10, &FittedParts::c10Nf},
        {m_rx, &FittedParts::rxKiloohm},
        {m_zener, &FittedParts::zenerVolts}};
    for (const auto& [field, part] : fields) {
        const std::string text = field->text().trimmed().toStdString();
        if (text.empty())
            continue;
        const auto value = TryToNumber(text, m_locale);
        if (!value || !(*value > 0)) {
            m_summary->setText(QStringLiteral("%1 is not a positive number: the review stays as "
                                              "it was.")
                                   .arg(field->accessibleName()));
            return;
        }
        fitted.*part = *value;
    }
    if (m_rectifier->currentIndex() > 0)
        fitted.rectifier = m_rectifier->currentText().toStdString();
    fill(m_reviewer(fitted), fitted);
}

void DesignCheckWindow::print() {
    if (m_check.items.empty())
        return;
    PrintOutput output = m_host.openPrintOutput(QStringLiteral("Print Design review to PDF"),
                                                m_title + QStringLiteral(" review.pdf"));
    if (!output.pages)
        return;
    ReviewPageData page;
    page.projectTitle = m_title.toStdString();
    page.review = m_check;
    page.fitted = m_fitted;
    page.logo = m_logo;
    page.locale = m_locale;
    PrintDesignReviewPages(*output.pages, page);
    output.pages->close();
}

} // namespace norix
