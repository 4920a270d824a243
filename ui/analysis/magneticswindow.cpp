#include "magneticswindow.h"

#include "childwindowhost.h"
#include "magneticsprintout.h"
#include "reportprinter.h"
#include "usertexts.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace norix {

namespace {

// A widget that paints one of the print library's drawings into its whole area.
class DrawingView : public QWidget {
public:
    using Paint = std::function<void(QPainter&, const QRectF&)>;
    DrawingView(Paint paint, QWidget* parent) : QWidget(parent), m_paint(std::move(paint)) {
        setMinimumSize(420, 300);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        m_paint(painter, QRectF(rect()));
    }

private:
    Paint m_paint;
};

QTableWidget* newTable(int columns, const QStringList& headers, const QString& name,
                       QWidget* parent) {
    auto* table = new QTableWidget(0, columns, parent);
    table->setObjectName(name);
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->setWordWrap(true);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

// The two tabs, by the names of their tables.
const QString SheetName = QStringLiteral("Transformer construction");
const QString BudgetName = QStringLiteral("Loss budget");

} // namespace

MagneticsWindow::MagneticsWindow(ChildWindowHost& host, QWidget* parent)
    : QDialog(parent), m_host(host), m_logo(ReportLogo(host.programFolder())) {
    setObjectName(QStringLiteral("FrmMagnetics"));
    setWindowTitle(QStringLiteral("Transformer and losses"));
    setModal(false);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("TabMagnetics"));

    auto* sheetPage = new QSplitter(Qt::Horizontal, m_tabs);
    m_sheet = newTable(2, {QStringLiteral("Quantity"), QStringLiteral("Value")},
                       QStringLiteral("GrdTransformer"), sheetPage);
    m_sheet->setAccessibleName(SheetName);
    m_stackView = new DrawingView(
        [this](QPainter& painter, const QRectF& target) {
            PaintWindingStack(painter, target, m_construction);
        },
        sheetPage);
    m_stackView->setObjectName(QStringLiteral("PicWindingStack"));
    sheetPage->addWidget(m_sheet);
    sheetPage->addWidget(m_stackView);
    sheetPage->setStretchFactor(0, 3);
    sheetPage->setStretchFactor(1, 2);
    m_tabs->addTab(sheetPage, SheetName);

    auto* budgetPage = new QWidget(m_tabs);
    m_budget = newTable(3,
                        {QString::fromLatin1(texts::LossItemColumn),
                         QString::fromLatin1(texts::LowestMainsColumn),
                         QString::fromLatin1(texts::HighestMainsColumn)},
                        QStringLiteral("GrdLosses"), budgetPage);
    m_budget->setAccessibleName(BudgetName);
    m_barsView = new DrawingView(
        [this](QPainter& painter, const QRectF& target) {
            PaintLossBars(painter, target, m_lossBudget);
        },
        budgetPage);
    m_barsView->setObjectName(QStringLiteral("PicLossBars"));
    m_message = new QLabel(budgetPage);
    m_message->setObjectName(QStringLiteral("LblLossMessage"));
    m_message->setWordWrap(true);
    auto* budgetLayout = new QVBoxLayout(budgetPage);
    auto* row = new QHBoxLayout;
    row->addWidget(m_budget, 1);
    row->addWidget(m_barsView, 1);
    budgetLayout->addLayout(row, 1);
    budgetLayout->addWidget(m_message);
    m_tabs->addTab(budgetPage, BudgetName);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("CmdMagneticsClose"));
    m_print = buttons->addButton(QStringLiteral("Print"), QDialogButtonBox::ActionRole);
    m_print->setObjectName(QStringLiteral("CmdMagneticsPrint"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    connect(m_print, &QPushButton::clicked, this, &MagneticsWindow::print);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addWidget(buttons);
    resize(1150, 720);
}

void MagneticsWindow::showDesign(const QString& title, const TransformerConstruction& construction,
                                 const LossBudget& budget, const NumberLocale& locale) {
    m_title = title;
    m_locale = locale;
    m_construction = construction;
    m_lossBudget = budget;
    setWindowTitle(QStringLiteral("Transformer and losses  -  ") + title);

    const std::vector<SheetSection> sheet = TransformerSheet(construction);
    int rows = 0;
    for (const SheetSection& section : sheet)
        rows += 1 + static_cast<int>(section.rows.size());
    m_sheet->clearSpans();
    m_sheet->setRowCount(rows);
    int at = 0;
    QFont bold = m_sheet->font();
    bold.setBold(true);
    for (const SheetSection& section : sheet) {
        auto* heading = new QTableWidgetItem(q(section.title));
        heading->setFont(bold);
        heading->setBackground(QColor(221, 229, 240));
        m_sheet->setItem(at, 0, heading);
        m_sheet->setSpan(at, 0, 1, 2);
        ++at;
        for (const SheetRow& row : section.rows) {
            m_sheet->setItem(at, 0, new QTableWidgetItem(q(row.caption)));
            m_sheet->setItem(at, 1, new QTableWidgetItem(q(row.value)));
            ++at;
        }
    }
    m_sheet->resizeRowsToContents();

    const std::vector<BudgetRow> budgetRows = LossBudgetRows(budget);
    m_budget->setRowCount(static_cast<int>(budgetRows.size()));
    for (int i = 0; i < m_budget->rowCount(); ++i) {
        const BudgetRow& row = budgetRows[static_cast<std::size_t>(i)];
        const QString cells[] = {q(row.name), q(row.low), q(row.high)};
        for (int column = 0; column < 3; ++column) {
            auto* cell = new QTableWidgetItem(cells[column]);
            if (column > 0)
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_budget->setItem(i, column, cell);
        }
    }
    QString message = q(budget.message);
    for (const std::string& note : budget.notes)
        message += QLatin1Char(' ') + q(note);
    m_message->setText(message);
    // The efficiency warning of the review: yellow when the design is sized
    // for the wrong input power.
    m_message->setStyleSheet(budget.efficiencyWarning ? QStringLiteral("background: yellow;")
                                                      : QString());
    m_print->setEnabled(budget.ok() || construction.np > 0);
    m_stackView->update();
    m_barsView->update();
}

void MagneticsWindow::print() {
    PrintOutput output =
        m_host.openPrintOutput(QStringLiteral("Print Transformer and Losses to PDF"),
                               m_title + QStringLiteral(" transformer.pdf"));
    if (!output.pages)
        return;
    MagneticsPageData page;
    page.projectTitle = m_title.toStdString();
    page.construction = m_construction;
    page.budget = m_lossBudget;
    page.logo = m_logo;
    page.locale = m_locale;
    PrintTransformerConstructionPage(*output.pages, page);
    PrintLossBudgetPage(*output.pages, page);
    output.pages->close();
}

} // namespace norix
