// norix-docgen: writes the program's reference documents as PDF files from
// the HTML texts in docs/src, at build time. Numbers are never typed into the
// texts: a text names them as {{key}}, and the keys are filled from the
// device ratings the engine designs with and from design runs of the engine
// itself (the worked example of the design guideline, the power capability
// tables), so a document cannot drift from the program.
//
// Usage: norix-docgen SOURCE_DIR DRAWINGS_DIR OUTPUT_DIR
// The drawings folder holds the schematic drawings of the circuit variants
// (resources/schem), which the demoboard notes show. The source folder holds the texts and the two
// designs they describe: worked.sro (the design guideline's worked example and the standard
// demoboard) and stbdemo.sro (the set-top-box demoboard). A text naming an
// unknown key, a missing text or a design the program refuses fails the
// build with a message.

#include "bodepainter.h"
#include "bodeplot.h"
#include "catalogue.h"
#include "chartpainter.h"
#include "compensation_json.h"
#include "designcheck.h"
#include "designrun.h"
#include "filewriting.h"
#include "inputfields.h"
#include "losses.h"
#include "magneticsprintout.h"
#include "numbers.h"
#include "replacefile.h"
#include "transformer.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTextDocument>
#include <QUrl>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <tuple>

namespace {

using norix::DeviceRatings;
using norix::NumberLocale;

struct Document {
    const char* file;             // name in the program's pdf folder
    const char* source;           // HTML text in the source folder
    const char* title;            // shown in the page header and the PDF's title
    const char* device = nullptr; // a data sheet: {{dev.X}} names this device's X
};

// The document table of the program: file names as the chooser and the
// buttons open them.
const Document Documents[] = {
    {"Byt11_x.pdf", "byt11.html", "BYT11 Fast Recovery Rectifier"},
    {"BYW81p.pdf", "byw81p.html", "BYW81P Fast Recovery Rectifier"},
    {"TL431.pdf", "tl431.html", "TL431 Adjustable Shunt Reference"},
    {"1_5kexx.pdf", "1_5kexx.html", "1.5KExx Transient Voltage Suppressors"},
    {"1N53xxb.pdf", "1n53xxb.html", "1N5335B Family 5 W Zener Diodes"},
    {"BZW50.pdf", "bzw50.html", "BZW50 Transient Voltage Suppressors"},
    {"Qsb850.pdf", "qsb850.html", "QSB850 Schottky Rectifier"},
    {"Stddemo.pdf", "stddemo.html", "Standard Demoboard"},
    {"Stbdemo.pdf", "stbdemo.html", "Set-top-box Demoboard"},
    {"Appnote1.pdf", "appnote1.html", "Design Guidelines"},
    {"Appnote2.pdf", "appnote2.html", "Power Capability"},
    {"Appnote3.pdf", "appnote3.html", "Standby SMPS"},
    {"Norix50.pdf", "datasheet.html", "Norix50 Data Sheet", "n50."},
    {"Norix100.pdf", "datasheet.html", "Norix100 Data Sheet", "n100."},
    {"respo.pdf", "respo.html", "Response Form"},
};

const char* const StyleSheet = R"(
h1 { font-size: 17pt; color: #1b3a6b; margin-bottom: 2px; }
h2 { font-size: 12.5pt; color: #1b3a6b; margin-top: 14px; margin-bottom: 4px; }
h3 { font-size: 10.5pt; margin-top: 10px; margin-bottom: 2px; }
p { margin-top: 3px; margin-bottom: 5px; }
p.lead { font-size: 11pt; color: #333333; }
p.formula { margin-left: 24px; font-family: "DejaVu Serif"; font-style: italic; }
p.note { font-size: 8.5pt; color: #555555; }
table { border-collapse: collapse; margin-top: 4px; margin-bottom: 8px; }
th { background-color: #dde5f0; font-weight: bold; padding: 3px; }
td { padding: 3px; }
td.blank { padding: 9px; }
)";

QString number(double value, int digits = 6) {
    return QString::number(value, 'g', digits);
}

QString text(const std::string& value) {
    return QString::fromStdString(value).trimmed();
}

// A computed number as a document writes it: rounded to an engineer's
// precision, where the program's text carries more digits than that (the
// engine hands on full doubles for some boxes: "593.616780508098" V). Degrees
// of phase margin and drain or clamp volts to one decimal, turns to two, a
// gap to a hundredth of a millimetre; anything else to four significant
// digits, a whole number staying whole. A text already that short, or no
// number at all, stands as it is; the documents then write it as a reader
// does (plain(): ".27" as "0.27", "39." as "39"). Only the worked example's
// summary table shows the result boxes' own texts.
// tests/docs/checkdocuments.cmake rounds norix-cli's numbers by the same rule.
QString rounded(const QString& quantity, const QString& shown) {
    static const QMap<QString, int> Decimals{{"Mf", 1}, {"Mfm", 1}, {"Vdrain", 1}, {"Vclamp", 1},
                                             {"Ns", 2}, {"Aux", 2}, {"Gap", 2}};
    const QString trimmed = shown.trimmed();
    static const QRegularExpression plainNumber(QStringLiteral("^-?[0-9]*\\.?[0-9]*$"));
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || value == 0 || !std::isfinite(value) || !plainNumber.match(trimmed).hasMatch())
        return shown;
    const int point = int(trimmed.indexOf('.'));
    const int shownDecimals = point < 0 ? 0 : int(trimmed.size()) - point - 1;
    const int decimals =
        Decimals.value(quantity, std::max(0, 3 - int(std::floor(std::log10(std::abs(value))))));
    if (shownDecimals <= decimals)
        return shown;
    // Half away from zero on the decimal text: 10.795 turns become 10.80, not
    // the 10.79 its nearest double would give.
    const double nudged = value + std::copysign(std::abs(value) * 1e-12, value);
    QString out = QString::number(nudged, 'f', decimals);
    if (out.contains('.')) {
        while (out.endsWith('0'))
            out.chop(1);
        if (out.endsWith('.'))
            out.chop(1);
    }
    if (trimmed.startsWith('.') && out.startsWith(QLatin1String("0.")))
        out.remove(0, 1);
    return out;
}

// A number as running text writes it: a leading zero before a lone
// decimal point, no trailing point.
QString plain(QString value) {
    static const QRegularExpression number(QStringLiteral("^-?[0-9]*\\.?[0-9]*$"));
    if (!number.match(value).hasMatch())
        return value;
    if (value.startsWith('.'))
        value.prepend('0');
    if (value.startsWith(QLatin1String("-.")))
        value.insert(1, '0');
    if (value.endsWith('.'))
        value.chop(1);
    return value;
}

using Values = QMap<QString, QString>;
// Pictures the texts show as <img src="name">.
using Pictures = QMap<QString, QImage>;

void addRatings(Values& values, const QString& prefix, const DeviceRatings& device) {
    values[prefix + "name"] = QString::fromLatin1(device.name.data(), int(device.name.size()));
    values[prefix + "maxPower"] = number(device.maxOutputPower);
    values[prefix + "peakLimit"] = number(device.peakCurrentLimit);
    values[prefix + "rOnHot"] = number(device.rOnHot);
    values[prefix + "rOnWarm"] = number(device.rOnWarm);
    values[prefix + "turnOn"] = number(device.turnOnCoefficient);
    values[prefix + "turnOff"] = number(device.turnOffCoefficient);
    values[prefix + "turnOffThreshold"] = number(device.turnOffThreshold);
    values[prefix + "thermal"] = number(device.thermalResistance);
    values[prefix + "maxDuty"] = number(100 * device.maximumDutyCycle);
    values[prefix + "limitTolerance"] = number(100 * device.currentLimitTolerance);
    values[prefix + "limitLow"] =
        number(device.peakCurrentLimit * (1 - device.currentLimitTolerance), 3);
}

QString coreTable() {
    QString rows = "<table border=\"1\" cellspacing=\"0\"><tr><th>Core</th><th>Power "
                   "range</th><th>Effective area A<sub>e</sub> (cm²)</th></tr>";
    const auto& entries = norix::CoreListEntries();
    for (int i = 0; i < norix::CoreListSize; ++i) {
        const QString entry = QString::fromStdString(entries[std::size_t(i)]);
        const int open = entry.indexOf('(');
        QString range = entry.mid(open + 1).remove(')').remove("Power Range ").trimmed();
        rows += QString("<tr><td>%1</td><td>%2</td><td align=\"right\">%3</td></tr>")
                    .arg(entry.left(5).trimmed(), range, number(norix::CoreEffectiveArea(i)));
    }
    return rows + "</table>";
}

void addCatalogue(Values& values) {
    addRatings(values, "n100.", norix::Norix100Ratings());
    addRatings(values, "n50.", norix::Norix50Ratings());
    values["n100.use"] = "monitors, printers, industrial and telecom supplies";
    values["n50.use"] = "battery chargers, set-top boxes, auxiliary and standby supplies";
    // The smaller device for the lower powers, the larger for the higher.
    values["n100.otherNote"] = QString("For outputs up to %1 W the Norix50, with its %2 A switch, "
                                       "is the smaller choice.")
                                   .arg(number(norix::Norix50Ratings().maxOutputPower),
                                        number(norix::Norix50Ratings().peakCurrentLimit));
    values["n50.otherNote"] = QString("For higher output power see the Norix100 data sheet: "
                                      "its %1 A switch takes designs up to %2 W.")
                                  .arg(number(norix::Norix100Ratings().peakCurrentLimit),
                                       number(norix::Norix100Ratings().maxOutputPower));
    const norix::FieldDefinition& frequency = norix::FieldDefinitionFor("TxtSwfrequ");
    values["FreqMin"] = number(frequency.lower / 1000);
    values["FreqMax"] = number(frequency.upper / 1000);
    values["DrainRating"] = number(norix::DrainVoltageRating);
    values["MinimumBus"] = number(norix::MinimumBusVoltage);
    values["TurnOnBus"] = number(norix::TurnOnBusVoltage);
    values["ControllerLoss"] = number(norix::ControllerLoss);
    values["OffScale"] = number(norix::OffStateLossScale);
    values["OffSlope"] = number(norix::OffStateLossSlope);
    values["OscK"] = number(norix::OscillatorConstant);
    values["R2Min"] = number(norix::OscillatorR2Min / 1000);
    values["R2Max"] = number(norix::OscillatorR2Max / 1000);
    QStringList capacitors;
    for (double c : norix::OscillatorCapacitorsNf)
        capacitors << number(c);
    values["OscCaps"] = capacitors.join(", ");
    values["CoreTable"] = coreTable();

    // The off-state and controller consumption the loss curves add at every
    // mains voltage, at the bus voltages of the common mains.
    QString rows = "<table border=\"1\" cellspacing=\"0\"><tr><th>Mains (V rms)</th><th>DC bus "
                   "(V)</th><th>Off-state loss (mW)</th><th>With the controller (mW)</th></tr>";
    for (double mains : {90.0, 115.0, 160.0, 230.0, 264.0}) {
        const double bus = mains * std::sqrt(2.0);
        // 2.718 for e, as the loss curves compute it.
        const double off =
            norix::OffStateLossScale * std::pow(2.718, norix::OffStateLossSlope * bus);
        rows += QString("<tr><td align=\"right\">%1</td><td align=\"right\">%2</td><td "
                        "align=\"right\">%3</td><td align=\"right\">%4</td></tr>")
                    .arg(number(mains), QString::number(bus, 'f', 0),
                         QString::number(1000 * off, 'f', 1),
                         QString::number(1000 * (off + norix::ControllerLoss), 'f', 0));
    }
    values["StandbyTable"] = rows + "</table>";
}

struct ResultRow {
    const char* name;
    const char* caption;
    std::string norix::DesignResult::*member;
};

// The result boxes of the worked example, by the names norix-cli uses.
const ResultRow WorkedRows[] = {
    {"Vmin", "Minimum DC input voltage (V)", &norix::DesignResult::Vmin},
    {"Vmax", "Maximum DC input voltage (V)", &norix::DesignResult::Vmax},
    {"C2", "Computed input capacitor (µF)", &norix::DesignResult::C2},
    {"C2Standard", "Standard input capacitor (µF)", &norix::DesignResult::C2Standard},
    {"Crip", "Computed input ripple (V)", &norix::DesignResult::Crip},
    {"Dmax", "Maximum duty cycle", &norix::DesignResult::Dmax},
    {"Ipeak", "Primary peak current (A)", &norix::DesignResult::Ipeak},
    {"Iprms", "Primary RMS current (A)", &norix::DesignResult::Iprms},
    {"Ipeaks", "Secondary peak current (A)", &norix::DesignResult::Ipeaks},
    {"Isrms", "Secondary RMS current (A)", &norix::DesignResult::Isrms},
    {"Opmode", "Operation mode", &norix::DesignResult::Opmode},
    {"Lp", "Primary inductance (µH)", &norix::DesignResult::Lp},
    {"Np", "Primary turns", &norix::DesignResult::Np},
    {"Gap", "Gap length (mm)", &norix::DesignResult::Gap},
    {"Ns", "Secondary turns", &norix::DesignResult::Ns},
    {"Ratio", "Turns ratio Np/Ns", &norix::DesignResult::Ratio},
    {"Aux", "Auxiliary turns", &norix::DesignResult::Aux},
    {"Ll", "Leakage inductance (µH)", &norix::DesignResult::Ll},
    {"Ccsn", "Computed C10 snubber (nF)", &norix::DesignResult::Ccsn},
    {"Cssn", "Standard C10 snubber (nF)", &norix::DesignResult::Cssn},
    {"Rcsn", "Computed Rx snubber (kΩ)", &norix::DesignResult::Rcsn},
    {"Rssn", "Standard Rx snubber (kΩ)", &norix::DesignResult::Rssn},
    {"Prx", "Rx dissipated power (W)", &norix::DesignResult::Prx},
    {"Vz", "Zener clamp voltage (V)", &norix::DesignResult::Vz},
    {"Vdrain", "Maximum drain voltage (V)", &norix::DesignResult::Vdrain},
    {"L2", "Filter inductor L2 (µH)", &norix::DesignResult::L2},
    {"C7", "C7 capacitor (µF)", &norix::DesignResult::C7},
    {"C8", "C8 capacitor (µF)", &norix::DesignResult::C8},
    {"R2", "Oscillator R2 (kΩ)", &norix::DesignResult::R2},
    {"C4", "Oscillator C4 (nF)", &norix::DesignResult::C4},
};

// The inputs and results of one design run, the compensation of its
// stability page included, under `prefix` ("" for the worked example).
void addDesign(Values& values, Pictures& pictures, const QString& prefix,
               norix::DesignSession& run) {
    const norix::DesignSpec& spec = run.spec();
    const norix::DesignResult& result = run.engine().result();
    const norix::EngineState& state = run.engine().state();

    // The input texts by their box's name without "Txt" ("in.VoltMin").
    for (const norix::FieldDefinition& field : norix::FieldDefinitions())
        values[prefix + "in." + QString::fromLatin1(field.name + 3)] = text(spec.*field.text);
    values[prefix + "in.DeviceText"] = text(spec.DeviceText);
    values[prefix + "in.CoreText"] = text(spec.CoreText);
    values[prefix + "in.LineFreq"] = QString::number(norix::Hertz(spec.LineFrequency));

    QString summary = "<table border=\"1\" cellspacing=\"0\"><tr><th>Name</th><th>Result "
                      "box</th><th>Value</th></tr>";
    for (const ResultRow& row : WorkedRows) {
        const QString shown = text(result.*row.member);
        // The steps' examples and the demoboards' lists round the number; the
        // summary table is "as the program shows them": the boxes' own text.
        values[prefix + "res." + row.name] = rounded(QString::fromLatin1(row.name), shown);
        summary += QString("<tr><td>%1</td><td>%2</td><td align=\"right\">%3</td></tr>")
                       .arg(row.name, row.caption, shown.toHtmlEscaped());
    }
    values[prefix + "res.Coret"] = text(result.Coret);
    values[prefix + "res.Ae"] = text(result.Ae);
    values[prefix + "WorkedSummary"] = summary + "</table>";

    values[prefix + "st.Vpk"] = number(state.Vpk, 5);
    values[prefix + "st.C2Effective"] = number(1e6 * state.C2Effective, 4);
    values[prefix + "st.Tquarter"] = number(1000 * state.Tquarter, 4);
    values[prefix + "st.Vreflected"] = number(state.Vreflected, 5);
    values[prefix + "st.Vclamp"] = number(state.Vclamp, 5);
    values[prefix + "st.Vz"] = number(state.Vz, 5);
    values[prefix + "st.Tsw"] = number(1e6 * state.Tsw, 4);
    values[prefix + "st.IpeakDcm"] = number(state.IpeakDcm, 4);
    values[prefix + "st.VmainsStart"] = number(state.VmainsStart);
    values[prefix + "st.NpNs"] = number(state.NpNs, 4);
    values[prefix + "st.Esr7"] = number(1000 * state.compensation.R7, 4);
    values[prefix + "st.Esr8"] = number(1000 * state.compensation.R8, 4);
    values[prefix + "st.C7Part1"] = number(state.C7Part1);
    values[prefix + "st.C7Part2"] = number(state.C7Part2);

    // The sweep's first point and the loss curve at 230 V mains.
    const auto& duty = result.Graph1Duty.points;
    const auto& loss100 = result.Graph3Totpon.points;
    const auto& loss60 = result.Graph6Poff.points;
    if (!duty.empty() && !loss100.empty() && !loss60.empty()) {
        values[prefix + "sw.firstV"] = number(duty.front().x);
        values[prefix + "sw.firstDuty"] = number(duty.front().y, 3);
        values[prefix + "sw.lastV"] = number(duty.back().x);
        values[prefix + "sw.firstLoss100"] = number(loss100.front().y, 3);
        values[prefix + "sw.firstLoss60"] = number(loss60.front().y, 3);
        values[prefix + "sw.lastLoss100"] = number(loss100.back().y, 3);
        for (std::size_t i = 0; i < loss100.size(); ++i)
            if (loss100[i].x == 230) {
                values[prefix + "sw.loss100at230"] = number(loss100[i].y, 3);
                values[prefix + "sw.loss60at230"] = number(loss60[i].y, 3);
                values[prefix + "sw.dutyat230"] = number(duty[i].y, 3);
            }
    }

    const norix::cli::DesignCompensation compensation = norix::cli::ComputeDesignCompensation(run);
    const norix::CompensationTexts& texts = compensation.outcome.texts;
    values[prefix + "comp.Rout"] = rounded("Rout", text(texts.Rout));
    values[prefix + "comp.C5"] = rounded("C5", text(texts.C5));
    values[prefix + "comp.C6"] = rounded("C6", text(texts.C6));
    values[prefix + "comp.R3"] = rounded("R3", text(texts.R3));
    values[prefix + "comp.C7c8"] = rounded("C7c8", text(texts.C7c8));
    values[prefix + "comp.Fo"] = rounded("Fo", text(texts.Fo));
    values[prefix + "comp.Mf"] = rounded("Mf", text(texts.Mf));
    values[prefix + "comp.fom"] = rounded("fom", text(texts.fom));
    values[prefix + "comp.Mfm"] = rounded("Mfm", text(texts.Mfm));
    values[prefix + "comp.R6"] = rounded("R6", text(texts.R6));
    values[prefix + "comp.R7"] = rounded("R7", text(texts.R7));
    values[prefix + "comp.Cx"] = rounded("Cx", text(texts.Cx));
    values[prefix + "comp.Gain"] = rounded("Gain", text(texts.Gain));
    values[prefix + "comp.Rs"] = rounded("Rs", text(texts.Rs));

    // Two of the result pages' curves, as the single-chart page shows them.
    for (const auto& [name, chart] :
         {std::pair{"duty", &result.Graph1Duty}, {"losses", &result.Graph3Totpon}}) {
        QImage picture(1800, 960, QImage::Format_RGB32);
        // Twice the screen's density: laid out as a 900 x 480 chart on the screen.
        picture.setDotsPerMeterX(int(2 * 96 / 0.0254));
        picture.setDotsPerMeterY(int(2 * 96 / 0.0254));
        picture.fill(Qt::white);
        QPainter painter(&picture);
        norix::PaintChart(painter, QRectF(picture.rect()), *chart);
        painter.end();
        pictures[prefix + "chart-" + name] = picture;
    }

    // The stability page's two Bode plots, as it draws them on a 1280 x 1024 screen.
    const norix::BodePlots plots = norix::DrawBodePlots(compensation.outcome, 13000, 6400);
    for (const auto& [name, drawing] : {std::pair{"gain", &plots.gain}, {"phase", &plots.phase}}) {
        QImage picture(1950, 960, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        norix::PaintBodeDrawing(painter, QRectF(picture.rect()), *drawing);
        painter.end();
        pictures[prefix + "bode-" + name] = picture;
    }
    values[prefix + "comp.R5"] = number(compensation.result.R5 / 1000, 4);
    values[prefix + "comp.R8"] = number(compensation.result.R8 / 1000, 4);
}

// The value of `series` (one decade, 1 to 10) nearest to x on a logarithmic scale.
template <std::size_t N> double nearestStandard(double x, const double (&series)[N]) {
    const double decade = std::pow(10.0, std::floor(std::log10(x)));
    double best = 10 * decade;
    for (double base : series)
        if (std::abs(std::log(base * decade / x)) < std::abs(std::log(best / x)))
            best = base * decade;
    return best;
}

constexpr double E24[] = {1.0, 1.1, 1.2, 1.3, 1.5, 1.6, 1.8, 2.0, 2.2, 2.4, 2.7, 3.0,
                          3.3, 3.6, 3.9, 4.3, 4.7, 5.1, 5.6, 6.2, 6.8, 7.5, 8.2, 9.1};
constexpr double E96[] = {
    1.00, 1.02, 1.05, 1.07, 1.10, 1.13, 1.15, 1.18, 1.21, 1.24, 1.27, 1.30, 1.33, 1.37, 1.40, 1.43,
    1.47, 1.50, 1.54, 1.58, 1.62, 1.65, 1.69, 1.74, 1.78, 1.82, 1.87, 1.91, 1.96, 2.00, 2.05, 2.10,
    2.15, 2.21, 2.26, 2.32, 2.37, 2.43, 2.49, 2.55, 2.61, 2.67, 2.74, 2.80, 2.87, 2.94, 3.01, 3.09,
    3.16, 3.24, 3.32, 3.40, 3.48, 3.57, 3.65, 3.74, 3.83, 3.92, 4.02, 4.12, 4.22, 4.32, 4.42, 4.53,
    4.64, 4.75, 4.87, 4.99, 5.11, 5.23, 5.36, 5.49, 5.62, 5.76, 5.90, 6.04, 6.19, 6.34, 6.49, 6.65,
    6.81, 6.98, 7.15, 7.32, 7.50, 7.68, 7.87, 8.06, 8.25, 8.45, 8.66, 8.87, 9.09, 9.31, 9.53, 9.76};

// The design review of a design run under `prefix`: each check as
// rev.ID.value (with its unit), .limit, .verdict, .message and .suggestion;
// the clamp's estimate and the suggested parts; the whole turns of the
// transformer construction; the oscillator's R2 as an E24 part; and the
// review's table (ReviewTable) as the checklist shows it.
void addReview(Values& values, const QString& prefix, norix::DesignSession& run) {
    const norix::DesignCheck review = norix::CheckDesign(run.spec(), run.engine());
    const auto withUnit = [](double value, const std::string& unit) {
        return QString::fromStdString(norix::CheckNumberText(value)) +
               (unit.empty() ? QString() : QStringLiteral(" ") + QString::fromStdString(unit));
    };
    QString table = "<table border=\"1\" cellspacing=\"0\"><tr><th>Part</th><th>Check</th>"
                    "<th>Value</th><th>Limit</th><th>Verdict</th></tr>";
    int counts[3] = {0, 0, 0};
    for (const norix::DesignCheckItem& item : review.items) {
        // "drain-peak" as rev.drain_peak: keys are letters, digits, "_" and ".".
        const QString key = prefix + "rev." + QString::fromStdString(item.id).replace('-', '_');
        values[key + ".value"] = withUnit(item.value, item.unit);
        values[key + ".limit"] = withUnit(item.limit, item.unit);
        values[key + ".verdict"] = QString::fromLatin1(norix::VerdictName(item.verdict));
        values[key + ".message"] = QString::fromStdString(item.message).toHtmlEscaped();
        values[key + ".suggestion"] = QString::fromStdString(item.suggestion).toHtmlEscaped();
        ++counts[static_cast<int>(item.verdict)];
        static const char* const colours[] = {"#cdf5cd", "#fff082", "#ffaaaa"};
        table += QString("<tr><td>%1</td><td>%2</td><td align=\"right\">%3</td><td "
                         "align=\"right\">%4</td><td bgcolor=\"%5\">%6</td></tr>")
                     .arg(QString::fromStdString(item.group), QString::fromStdString(item.name),
                          values[key + ".value"], values[key + ".limit"],
                          QString::fromLatin1(colours[static_cast<int>(item.verdict)]),
                          values[key + ".verdict"]);
    }
    values[prefix + "ReviewTable"] = table + "</table>";
    values[prefix + "rev.count"] = QString::number(review.items.size());
    values[prefix + "rev.pass"] = QString::number(counts[0]);
    values[prefix + "rev.warning"] = QString::number(counts[1]);
    values[prefix + "rev.fail"] = QString::number(counts[2]);

    const norix::ReviewEstimates& e = review.estimates;
    const auto n = [](double value) {
        return QString::fromStdString(norix::CheckNumberText(value));
    };
    if (e.rcdClamp) {
        values[prefix + "rev.clampValley"] = n(e.rcdClamp->clampValley);
        values[prefix + "rev.clampPeak"] = n(e.rcdClamp->clampPeak);
        values[prefix + "rev.drainPeak"] = n(e.rcdClamp->drainPeak);
        values[prefix + "rev.clampPower"] = n(e.rcdClamp->power);
        values[prefix + "rev.bus"] = n(e.rcdClamp->busVoltage);
        values[prefix + "rev.clampCurrent"] = n(e.rcdClamp->peakCurrent);
    }
    if (const auto& s = e.rcdSuggestion) {
        values[prefix + "sug.C10"] = n(s->parts.c10 * 1e9);
        values[prefix + "sug.Rx"] = n(s->parts.rx / 1000);
        values[prefix + "sug.RxRating"] = n(s->resistorRating);
        values[prefix + "sug.drain"] = n(s->estimate.drainPeak);
        values[prefix + "sug.power"] = n(s->estimate.power);
    }
    if (e.lowestMains) {
        values[prefix + "rev.peakLow"] = n(e.lowestMains->primaryPeak);
        values[prefix + "rev.rmsLow"] = n(e.lowestMains->primaryRms);
        values[prefix + "rev.modeLow"] = e.lowestMains->continuous ? "continuous" : "discontinuous";
    }
    if (e.input) {
        values[prefix + "rev.lineRms"] = n(e.input->lineRms);
        values[prefix + "rev.linePeak"] = n(e.input->linePeak);
    }
    values[prefix + "rev.holdUp"] = n(1000 * e.holdUpTime);

    const norix::TransformerConstruction t = norix::BuildTransformer(run.spec(), run.engine());
    values[prefix + "whole.np"] = QString::number(t.np);
    values[prefix + "whole.ns"] = QString::number(t.ns);
    values[prefix + "whole.naux"] = QString::number(t.naux);

    // R2 of the oscillator as the nearest E24 resistor, and the frequency it
    // gives; R7 of the TL431's divider as the nearest E96 one, and the output
    // it sets with R5.
    const auto r2 = norix::TryToNumber(run.engine().result().R2, run.locale()); // kohm
    const auto c4 = norix::TryToNumber(run.engine().result().C4, run.locale()); // nF
    if (r2 && c4 && *r2 > 0 && *c4 > 0) {
        const double best = nearestStandard(*r2, E24);
        values[prefix + "e24.R2"] = number(best, 3);
        values[prefix + "e24.frequency"] =
            number(norix::OscillatorConstant / (best * 1000 * *c4 * 1e-9) / 1000, 4);
    }
    const norix::CompensationResult& k = run.engine().state().compensation;
    if (norix::VariantHasSoftStart(run.spec().CircuitVariant) && k.R7 > 0 && k.R5 > 0) {
        const double r7 = nearestStandard(k.R7, E96); // kohm
        values[prefix + "e96.R7"] = number(r7, 3);
        values[prefix + "e96.vout"] = number(2.5 * (1 + 1000 * r7 / k.R5), 4);
    }
}

// The transformer construction and the loss budget of the worked example,
// as the Tools window and norix-cli transformer and losses give them, with
// the drawing of the winding stack and the bar chart of the losses.
void addMagnetics(Values& values, Pictures& pictures, norix::DesignSession& run) {
    const norix::TransformerConstruction t = norix::BuildTransformer(run.spec(), run.engine());
    const norix::LossBudget budget = norix::BuildLossBudget(run.spec(), run.engine(), t);
    const auto n = [](double value, int decimals) {
        return QString::fromStdString(norix::SheetNumber(value, decimals));
    };
    values["mag.core"] = QString::fromStdString(t.coreName);
    values["mag.np"] = QString::number(t.np);
    values["mag.ns"] = QString::number(t.ns);
    values["mag.naux"] = QString::number(t.naux);
    values["mag.vor"] = n(t.vor, 1);
    values["mag.dmax"] = n(t.dmax, 3);
    values["mag.flux"] = n(t.peakFlux, 0);
    values["mag.designFlux"] = n(t.designFlux, 0);
    values["mag.swing"] = n(t.fluxSwing, 0);
    values["mag.al"] = n(t.al, 1);
    values["mag.alTolerance"] = n(t.alTolerance, 0);
    values["mag.gap"] = n(t.gap, 3);
    values["mag.spacer"] = n(t.spacer, 3);
    values["mag.skin"] = n(t.skinDepth, 3);
    values["mag.twiceSkin"] = n(2 * t.skinDepth, 3);
    values["mag.bobbinWidth"] = t.core ? n(t.core->bobbinWidth(), 2) : QString();
    values["mag.bobbinHeight"] = t.core ? n(t.core->bobbinHeight(), 2) : QString();
    values["mag.surface"] = t.core ? n(t.core->surfaceArea(), 1) : QString();
    values["mag.stack"] = n(t.stackHeight, 2);
    values["mag.fill"] = n(100 * t.copperFill, 1);
    values["mag.fillLimit"] = n(100 * t.fillLimit, 0);
    values["mag.creepage"] = n(t.insulation.requiredCreepage, 1);
    values["mag.working"] = n(t.insulation.workingVoltage, 0);
    values["mag.insulation"] = QString::fromStdString(t.insulation.text).toHtmlEscaped();
    values["mag.copper"] = n(t.copperLoss, 2);
    values["mag.coreLoss"] = n(t.coreLoss, 3);
    values["mag.total"] = n(t.totalLoss, 2);
    values["mag.rise"] = n(t.temperatureRise, 0);
    values["mag.ambient"] = n(t.ambient, 0);
    values["mag.leakage"] = n(t.leakage, 2);
    values["mag.designLeakage"] = n(t.designLeakage, 2);
    values["mag.leakageShare"] = n(100 * t.leakage / std::max(1.0, t.lp), 2);
    QString windings = "<table border=\"1\" cellspacing=\"0\"><tr><th>Winding</th><th>Turns</th>"
                       "<th>RMS current (A)</th><th>Wire</th><th>A/mm²</th><th>Turns per layer, "
                       "layers</th><th>AC factor</th><th>Copper loss (W)</th></tr>";
    for (const norix::Winding& w : t.windings)
        windings += QString("<tr><td>%1</td><td align=\"right\">%2</td><td align=\"right\">%3</td>"
                            "<td>%4</td><td align=\"right\">%5</td><td align=\"right\">%6, %7</td>"
                            "<td align=\"right\">%8</td><td align=\"right\">%9</td></tr>")
                        .arg(QString::fromStdString(w.name), QString::number(w.turns),
                             n(w.current.rms(), 3), QString::fromStdString(w.wire.text()),
                             n(w.currentDensity, 2), QString::number(w.turnsPerLayer),
                             QString::number(w.layers), n(w.acFactor, 2), n(w.copperLoss, 3));
    values["mag.windings"] = windings + "</table>";
    if (!t.windings.empty()) {
        values["mag.priWire"] = QString::fromStdString(t.windings[0].wire.text());
        values["mag.secWire"] = QString::fromStdString(t.windings[1].wire.text());
        values["mag.density"] = n(t.windings[0].currentDensity, 1);
    }

    QString table = "<table border=\"1\" cellspacing=\"0\"><tr><th>Item</th><th>Lowest "
                    "mains</th><th>Highest mains</th></tr>";
    for (const norix::BudgetRow& row : norix::LossBudgetRows(budget))
        table +=
            QString("<tr><td>%1</td><td align=\"right\">%2</td><td align=\"right\">%3</td></tr>")
                .arg(QString::fromStdString(row.name), QString::fromStdString(row.low),
                     QString::fromStdString(row.high));
    values["los.table"] = table + "</table>";
    values["los.lowEfficiency"] = n(100 * budget.low.efficiency, 1);
    values["los.highEfficiency"] = n(100 * budget.high.efficiency, 1);
    values["los.typed"] = n(100 * budget.typedEfficiency, 1);
    values["los.lowTotal"] = n(budget.low.losses, 2);
    values["los.highTotal"] = n(budget.high.losses, 2);
    values["los.junctionLow"] = n(budget.low.junction, 0);
    values["los.junctionHigh"] = n(budget.high.junction, 0);
    values["los.clampLow"] = n(budget.low.clampVoltage, 0);
    values["los.valleyHigh"] = n(budget.high.bus, 1);
    values["los.thermal"] =
        number(norix::RatingsFor(norix::DeviceOf(run.spec().DeviceText)).thermalResistance);
    double clamp = 0;
    for (const norix::LossItem& item : budget.items)
        if (item.id == "clamp")
            clamp = item.low;
    values["los.clamp"] = n(clamp, 2);

    for (const auto& [name, size] :
         {std::pair{"mag-stack", QSize(1800, 1000)}, {"mag-bars", QSize(1800, 1100)}}) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        if (QString::fromLatin1(name) == "mag-stack")
            norix::PaintWindingStack(painter, QRectF(picture.rect()), t);
        else
            norix::PaintLossBars(painter, QRectF(picture.rect()), budget);
        painter.end();
        pictures[QString::fromLatin1(name)] = picture;
    }
}

// The power at which the note compares the peak current of two mains ranges.
constexpr int CapabilityExamplePower = 20;

// For each device and mains range, the output power raised in 10 W steps
// until a design run reports a limit: a summary of the largest power within
// all limits, and every run in detail.
void addCapability(Values& values, const norix::DesignSpec& worked) {
    struct Range {
        const char* name;
        const char* low;
        const char* high;
    };
    const Range ranges[] = {
        {"Universal", "85", "264"}, {"European", "195", "264"}, {"American", "90", "132"}};
    QString summary = "<table border=\"1\" cellspacing=\"0\"><tr><th>Device</th><th>Mains</th>"
                      "<th>Largest output power within all limits (W)</th><th>Next step "
                      "reaches</th></tr>";
    QString detail =
        "<table border=\"1\" cellspacing=\"0\"><tr><th>Device</th><th>Mains "
        "(V)</th><th>P<sub>out</sub> (W)</th><th>I<sub>peak</sub> (A)</th><th>D<sub>max</sub>"
        "</th><th>V<sub>drain</sub> (V)</th><th>Losses at T<sub>j</sub> 100 °C, lowest "
        "mains (W)</th><th>Limit</th></tr>";
    for (const DeviceRatings* device : {&norix::Norix100Ratings(), &norix::Norix50Ratings()}) {
        const bool norix50 = device->device == norix::Device::Norix50;
        const QString name = QString::fromLatin1(device->name.data(), int(device->name.size()));
        for (const Range& range : ranges) {
            const QString mains = QString("%1–%2").arg(range.low, range.high);
            int largest = 0;
            QString reached = "–";
            for (int power = 10; power <= device->maxOutputPower; power += 10) {
                norix::DesignSpec spec = worked;
                spec.VoltMin = range.low;
                spec.VoltMax = range.high;
                spec.OutPw = std::to_string(power);
                spec.DeviceIndex = norix50 ? 2 : 0;
                spec.DeviceText = norix::DeviceListEntries(
                    norix::Regulation::Primary)[std::size_t(spec.DeviceIndex)];
                spec.CircuitVariant = spec.DeviceIndex;
                spec.CoreText = norix::CoreListEntries()[std::size_t(
                    norix::SuggestedCoreIndex(spec.OutPw, NumberLocale::point()))];
                norix::DesignEngine engine(NumberLocale::point());
                norix::ValidationContext context;
                context.lastDeviceIndex = spec.DeviceIndex;
                if (!engine.ValidateSpecification(spec, context).accepted)
                    continue;
                engine.RunDesignEngine(spec);
                const auto& view = engine.view();
                QString limit;
                if (view.ipeakRed)
                    limit = "peak current";
                else if (view.vdrainRed)
                    limit = "drain voltage";
                else if (view.vminRed)
                    limit = "bus voltage";
                const auto& loss = engine.result().Graph3Totpon.points;
                const QString losses = loss.empty() ? QString() : number(loss.front().y, 3);
                detail += QString("<tr><td>%1</td><td>%2</td><td align=\"right\">%3</td><td "
                                  "align=\"right\">%4</td><td align=\"right\">%5</td><td "
                                  "align=\"right\">%6</td><td align=\"right\">%7</td><td>%8</td>"
                                  "</tr>")
                              .arg(name, mains, QString::number(power),
                                   plain(rounded("Ipeak", text(engine.result().Ipeak))),
                                   plain(rounded("Dmax", text(engine.result().Dmax))),
                                   number(engine.state().Vdrain, 4), losses,
                                   limit.isEmpty() ? QString("–") : limit);
                if (!limit.isEmpty()) {
                    reached = limit;
                    break;
                }
                largest = power;
                if (power == CapabilityExamplePower && !norix50)
                    values[QString("cap.ipeak.%1").arg(range.name)] =
                        plain(rounded("Ipeak", text(engine.result().Ipeak)));
                if (power == CapabilityExamplePower && !norix50)
                    values[QString("cap.vmin.%1").arg(range.name)] =
                        plain(rounded("Vmin", text(engine.result().Vmin)));
            }
            values[QString("cap.%1.%2").arg(norix50 ? "n50" : "n100", range.name)] =
                QString::number(largest);
            summary += QString("<tr><td>%1</td><td>%2 %3 V</td><td align=\"right\">%4</td>"
                               "<td>%5</td></tr>")
                           .arg(name, range.name, mains, QString::number(largest), reached);
        }
    }
    values["CapabilitySummary"] = summary + "</table>";
    values["CapabilityTable"] = detail + "</table>";
}

QString fill(const QString& source, const Values& values, const QString& name, bool& ok) {
    // {{key}}: a computed number rounded as rounded() says and written as a
    // reader writes it (".27" as "0.27", "2000." as "2000"); "|plain" says
    // the same and is still read.
    static const QRegularExpression key(QStringLiteral("\\{\\{([A-Za-z0-9_.]+)(\\|plain)?\\}\\}"));
    QString out;
    qsizetype last = 0;
    auto it = key.globalMatch(source);
    while (it.hasNext()) {
        const auto match = it.next();
        out += source.mid(last, match.capturedStart() - last);
        const QString k = match.captured(1);
        if (!values.contains(k)) {
            std::fprintf(stderr, "norix-docgen: %s names the unknown value {{%s}}\n",
                         qPrintable(name), qPrintable(k));
            ok = false;
        }
        // Numbers as a reader writes them; any other text as it is.
        const QString value = values.value(k);
        out += plain(value);
        last = match.capturedEnd();
    }
    return out + source.mid(last);
}

// One PDF: the text laid out on A4 pages under a running header, with the
// page number in the footer.
bool writePdf(QIODevice& device, const QString& title, const QString& html,
              const Pictures& pictures) {
    QPdfWriter writer(&device);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Norix Design Software"));
    writer.setResolution(300);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(18, 14, 18, 14), QPageLayout::Millimeter));

    QTextDocument document;
    document.documentLayout()->setPaintDevice(&writer);
    document.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    document.setDefaultStyleSheet(QString::fromUtf8(StyleSheet));
    for (auto it = pictures.cbegin(); it != pictures.cend(); ++it)
        document.addResource(QTextDocument::ImageResource, QUrl(it.key()), it.value());
    document.setHtml(html);

    const QRectF page = writer.pageLayout().paintRectPixels(writer.resolution());
    const double band = writer.resolution() * 0.35; // header and footer, inches
    const QSizeF body(page.width(), page.height() - 2 * band);
    document.setPageSize(body);
    document.setDocumentMargin(0);

    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    QFont small(QStringLiteral("DejaVu Sans"), 7);
    const int pages = document.pageCount();
    for (int index = 0; index < pages; ++index) {
        if (index > 0)
            writer.newPage();
        painter.setFont(small);
        painter.setPen(QColor(0x55, 0x55, 0x55));
        const QRectF header(0, 0, page.width(), band * 0.7);
        painter.drawText(header, Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("Norix Design Software — reference documents"));
        painter.drawText(header, Qt::AlignRight | Qt::AlignVCenter, title);
        painter.drawLine(QPointF(0, band * 0.75), QPointF(page.width(), band * 0.75));
        const double footerTop = band + body.height();
        painter.drawLine(QPointF(0, footerTop + band * 0.25),
                         QPointF(page.width(), footerTop + band * 0.25));
        painter.drawText(QRectF(0, footerTop + band * 0.3, page.width(), band * 0.7),
                         Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("Page %1 of %2").arg(index + 1).arg(pages));

        painter.save();
        painter.translate(0, band - index * body.height());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, index * body.height(), body.width(), body.height());
        painter.setClipRect(context.clip);
        document.documentLayout()->draw(&painter, context);
        painter.restore();
    }
    return painter.end();
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: norix-docgen SOURCE_DIR DRAWINGS_DIR OUTPUT_DIR\n");
        return 2;
    }
    const QDir sources(QString::fromLocal8Bit(argv[1]));
    const QDir drawings(QString::fromLocal8Bit(argv[2]));
    const QDir output(QString::fromLocal8Bit(argv[3]));
    if (!QDir().mkpath(output.path())) {
        std::fprintf(stderr, "norix-docgen: cannot create %s\n", qPrintable(output.path()));
        return 1;
    }

    Values values;
    Pictures pictures;
    addCatalogue(values);
    norix::DesignSession worked(NumberLocale::point()), settopbox(NumberLocale::point());
    for (auto [run, file, prefix] :
         {std::tuple{&worked, "worked.sro", ""}, std::tuple{&settopbox, "stbdemo.sro", "stb."}}) {
        const std::string project = sources.filePath(QString::fromLatin1(file)).toStdString();
        if (norix::cli::OpenAndRunProject(project, *run) != 0) {
            std::fprintf(stderr, "norix-docgen: the design %s could not be run\n", project.c_str());
            return 1;
        }
        addDesign(values, pictures, QString::fromLatin1(prefix), *run);
        addReview(values, QString::fromLatin1(prefix), *run);
    }
    addCapability(values, worked.spec());
    addMagnetics(values, pictures, worked);

    // The program's schematic drawings of the two demoboards' circuit variants.
    for (const auto& [run, name] :
         {std::pair{&worked, "schematic"}, {&settopbox, "stb.schematic"}}) {
        const QString file = drawings.filePath(
            QString::fromStdString(norix::SchematicBaseName(run->spec().CircuitVariant)) + ".svg");
        QSvgRenderer renderer(file);
        if (!renderer.isValid()) {
            std::fprintf(stderr, "norix-docgen: cannot read the drawing %s\n", qPrintable(file));
            return 1;
        }
        const QSize size = renderer.defaultSize().scaled(2000, 2000, Qt::KeepAspectRatio);
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        painter.end();
        pictures[QString::fromLatin1(name)] = picture;
    }

    bool ok = true;
    for (const Document& document : Documents) {
        QFile file(sources.filePath(QString::fromLatin1(document.source)));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "norix-docgen: cannot read %s\n", qPrintable(file.fileName()));
            ok = false;
            continue;
        }
        const QString name = QString::fromLatin1(document.source);
        Values own = values;
        if (document.device) {
            const QString prefix = QString::fromLatin1(document.device);
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                if (it.key().startsWith(prefix))
                    own["dev." + it.key().mid(prefix.size())] = it.value();
            own["dev.title"] = QString::fromUtf8(document.title);
        }
        const QString html = fill(QString::fromUtf8(file.readAll()), own, name, ok);
        const QString target = output.filePath(QString::fromLatin1(document.file));
        // Written beside the target and renamed, so a failed run never leaves
        // a half-written document for the viewer.
        const std::filesystem::path pdf(QFile::encodeName(target).toStdString());
        const norix::ReplaceOutcome written = norix::ReplaceFile(
            pdf,
            [&](norix::TemporaryFile& temporary) {
                norix::TemporaryFileDevice device(&temporary);
                return writePdf(device, QString::fromUtf8(document.title), html, pictures)
                           ? std::string()
                           : std::string("its pages could not be painted");
            },
            norix::PdfFileOptions());
        if (!written.ok()) {
            std::fprintf(stderr, "norix-docgen: %s\n",
                         norix::ReplaceFailureMessage("The document", pdf, written).c_str());
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
