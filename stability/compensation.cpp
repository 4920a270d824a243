#include "compensation.h"

#include "checkedmath.h"
#include "usertexts.h"

#include <cmath>
#include <utility>

namespace norix {

namespace {

constexpr double TwoPi = 6.28; // established constants, kept so results agree
constexpr double Pi = 3.14;
constexpr double MicroPerUnit = 1000000; // uF per F, uH per H, us per s
constexpr double NanoPerUnit = 1e9;      // nF per F
constexpr double OhmPerKiloohm = 1000;

constexpr double PrimaryRegulatedVoltage = 13; // V, the auxiliary winding's load
constexpr double AuxiliaryCapacitor = 4.7e-5;  // F, reflected through the turns ratio
constexpr double Gm = 0.0015;                  // A/V, the device's error amplifier
constexpr double SoftStartFactor = 0.0006;     // sizes C6 from Startt, and R8
constexpr double Tl431Reference = 2.5;         // V
constexpr double R5Secondary = 4700;           // ohm
constexpr double R3Secondary = 1000;           // ohm, fixed in variants 4..7
constexpr double RsSecondary = 1;              // ohm, no Rs in variants 4..7
constexpr double RsPot1 = 600;                 // ohm, POT1's setting
constexpr double UnusedPot1 = 1;               // R5, R6, R7, Cx of variants 8..11
// The minimum-power pass takes the ESR zero of a 65 us Ro*Co whatever the
// design's CoRo is.
constexpr double MinimumPowerEsrZero = 1 / (TwoPi * 6.5e-5); // Hz

// Computed values below a floor are replaced by a fixed part.
constexpr double PrimaryR3Floor = 100; // ohm
constexpr double PrimaryR3Fallback = 470;
constexpr double PrimaryC6Floor = 10; // nF
constexpr double PrimaryC6Fallback = 12;
constexpr double SecondaryC6Floor = 100; // nF
constexpr double SecondaryC6Fallback = 820;

constexpr double NewEntryMaximum = 99999;

constexpr std::string_view Mask = "###.##";

// A value this computation depends on is missing; its cause was reported
// where it arose, so a dependent step fails without a second message.
class Unavailable : public StepFailed {
public:
    Unavailable() : StepFailed("value not available") {}
};

double need(const std::optional<double>& value) {
    if (!value)
        throw Unavailable();
    return *value;
}

struct NewValue {
    bool filled = false;
    std::optional<double> value; // none when filled but unreadable
};

class Computation {
public:
    Computation(const StabilityInputs& inputs, const NewEntries& entries,
                const NumberLocale& locale, CompensationResult& result,
                CompensationOutcome& outcome)
        : m_in(inputs), m_entries(entries), m_locale(locale), m_result(result), m_out(outcome),
          m_texts(outcome.texts) {}

    void run();

private:
    template <class F> std::optional<double> value(std::string_view name, F&& compute) {
        try {
            return Finite(compute());
        } catch (const Unavailable&) {
        } catch (const StepFailed& failure) {
            report(std::string(name) + ": " + failure.what());
        }
        return std::nullopt;
    }

    void report(std::string problem) { m_out.problems.push_back(std::move(problem)); }

    std::optional<double> positiveText(std::string_view name, const std::string& text);
    std::optional<double> positiveNumber(std::string_view name, const std::optional<double>& number,
                                         std::string_view whenMissing);
    NewValue newValue(std::string_view boxName, const std::string& text);
    // A filled New field's value in the model's unit, or else the computed value.
    template <class FromEntry, class Compute>
    std::optional<double> chosen(std::string_view name, const NewValue& entry, FromEntry fromEntry,
                                 Compute&& compute) {
        if (entry.filled)
            return value(name, [&] { return fromEntry(need(entry.value)); });
        return value(name, compute);
    }

    std::string general(const std::optional<double>& number) const;
    std::string masked(const std::optional<double>& number) const;
    static void store(double& field, const std::optional<double>& number);

    void powerStage();
    void primaryComponents();
    void secondaryComponents();
    void pot1Components();
    void secondaryTexts(const std::optional<double>& r3, const std::optional<double>& c5,
                        const std::optional<double>& c6);
    void sweeps(LoopTopology topology);
    void componentTexts();

    const StabilityInputs& m_in;
    const NewEntries& m_entries;
    const NumberLocale& m_locale;
    CompensationResult& m_result;
    CompensationOutcome& m_out;
    CompensationTexts& m_texts;

    std::optional<double> m_gain;   // CompeiGain
    std::optional<double> m_outVol; // V, read once for the secondary topologies
    std::optional<double> m_ceff, m_g0, m_fp, m_fz, m_fc, m_greq, m_g0Minimum, m_fpMinimum;
    std::optional<LoopComponents> m_components;
    // R6 (ohm), R7 (kohm) and Cx (nF) as this computation set them, for the
    // topologies that set them; a box of a value that failed shows "".
    bool m_setsFeedbackParts = false;
    std::optional<double> m_r6, m_r7, m_cx;
};

std::optional<double> Computation::positiveText(std::string_view name, const std::string& text) {
    const auto number = TryToNumber(text, m_locale);
    if (!number) {
        report(std::string(name) + " \"" + text + "\" is not a number");
        return std::nullopt;
    }
    if (!(*number > 0)) {
        report(std::string(name) + " \"" + text + "\" is not above 0");
        return std::nullopt;
    }
    return number;
}

std::optional<double> Computation::positiveNumber(std::string_view name,
                                                  const std::optional<double>& number,
                                                  std::string_view whenMissing) {
    if (!number) {
        report(std::string(name) + " is not available: " + std::string(whenMissing));
        return std::nullopt;
    }
    if (!std::isfinite(*number) || !(*number > 0)) {
        std::string shown = "not finite";
        attempt([&] { shown = FormatGeneral(*number, m_locale); });
        report(std::string(name) + " " + shown + " is not above 0");
        return std::nullopt;
    }
    return number;
}

NewValue Computation::newValue(std::string_view boxName, const std::string& text) {
    NewValue entry;
    if (IsEmptyEntry(text))
        return entry;
    entry.filled = true;
    entry.value = TryToNumber(text, m_locale);
    if (!entry.value)
        report(std::string(boxName) + " \"" + text + "\" is not a number");
    return entry;
}

std::string Computation::general(const std::optional<double>& number) const {
    std::string text;
    if (number)
        attempt([&] { text = FormatGeneral(*number, m_locale); });
    return text;
}

std::string Computation::masked(const std::optional<double>& number) const {
    std::string text;
    if (number)
        attempt([&] { text = FormatMasked(*number, Mask, m_locale); });
    return text;
}

void Computation::store(double& field, const std::optional<double>& number) {
    if (number)
        field = *number;
}

std::optional<double> times(const std::optional<double>& number, double factor) {
    if (!number)
        return std::nullopt;
    return *number * factor;
}

std::optional<double> divided(const std::optional<double>& number, double divisor) {
    if (!number)
        return std::nullopt;
    return *number / divisor;
}

double asIs(double typed) {
    return typed;
}
double kiloohmToOhm(double typed) {
    return typed * OhmPerKiloohm;
}
double nanofaradToFarad(double typed) {
    return typed / NanoPerUnit;
}

void Computation::run() {
    const auto topology = TopologyOf(m_in.CircuitVariant);
    if (!topology)
        report("CircuitVariant " + std::to_string(m_in.CircuitVariant) +
               " is not a circuit variant (0 to 11): no device is chosen");
    if (topology && *topology != LoopTopology::Primary)
        m_gain = positiveNumber("CompeiGain", m_in.CompeiGain,
                                "the optocoupler gain is missing or not a number");
    else
        m_gain = m_in.CompeiGain;
    if (m_in.RegulationType == Regulation::Secondary ||
        (topology && *topology != LoopTopology::Primary))
        m_outVol = positiveText("OutVol", m_in.OutVol);

    powerStage();
    if (topology) {
        switch (*topology) {
        case LoopTopology::Primary:
            primaryComponents();
            break;
        case LoopTopology::Secondary:
            secondaryComponents();
            break;
        case LoopTopology::SecondaryPot1:
            pot1Components();
            break;
        }
        sweeps(*topology);
    }
    componentTexts();
}

void Computation::powerStage() {
    const auto c7 = positiveText("C7", m_in.C7);
    const auto c8 = positiveText("C8", m_in.C8);
    const auto outPw = positiveText("OutPw", m_in.OutPw);
    const auto outPwm = positiveText("OutPwm", m_in.OutPwm);
    const auto swfrequ = positiveText("Swfrequ", m_in.Swfrequ);
    const auto effi = positiveText("Effi", m_in.Effi);
    const auto coRo = positiveText("CoRo", m_in.CoRo);
    const auto lp = positiveNumber("Lp", m_in.Lp, "");
    const auto turns = positiveNumber("TurnsRatio", m_in.TurnsRatio,
                                      "the secondary or auxiliary turns are missing or 0");
    const auto voltage = m_in.RegulationType == Regulation::Secondary
                             ? m_outVol
                             : std::optional<double>(PrimaryRegulatedVoltage);

    const auto ctot = value("Ctot", [&] { return (need(c7) + need(c8)) / MicroPerUnit; });
    m_texts.C7c8 = general(value("Cout", [&] { return 1000 * need(ctot); }));

    const auto rmax =
        value("Rmax", [&] { return Div(need(voltage) * need(voltage), need(outPw)); });
    const auto rmin =
        value("Rmin", [&] { return Div(need(voltage) * need(voltage), need(outPwm)); });
    m_texts.Rout = general(rmax);

    m_ceff = value("Ceff", [&] {
        const double n = need(turns);
        if (m_in.RegulationType == Regulation::Secondary) {
            const double inverse = Div(1, n);
            return inverse * inverse * AuxiliaryCapacitor + need(ctot);
        }
        return AuxiliaryCapacitor + n * n * need(ctot);
    });

    const auto dcGain = [&](const std::optional<double>& load) {
        return Div(Sqrt(need(effi) * need(swfrequ) * need(load) * (need(lp) / MicroPerUnit) / 2),
                   DeviceCode(m_in.Device));
    };
    const auto outputPole = [&](const std::optional<double>& load) {
        return Div(1, need(load) * need(m_ceff) * Pi);
    };
    m_g0 = value("G0", [&] { return dcGain(rmax); });
    m_fp = value("fp", [&] { return outputPole(rmax); });
    m_fz = value("fz", [&] { return Div(1, TwoPi * need(coRo) / MicroPerUnit); });
    m_fc = value("fc", [&] { return need(m_fz) / 3; });
    // The gain the compensator must supply at fc, through decibels as it was
    // established: 10^((20 log(fc / fp) - 20 log(G0)) / 20) = fc / (fp G0).
    m_greq = value("Greq", [&] {
        const double ln10 = std::log(10.0);
        const double gainDb =
            20 * (Log(Div(need(m_fc), need(m_fp))) / ln10) - 20 * (Log(need(m_g0)) / ln10);
        return Pow(10, gainDb / 20);
    });
    m_g0Minimum = value("G0 at minimum power", [&] { return dcGain(rmin); });
    m_fpMinimum = value("fp at minimum power", [&] { return outputPole(rmin); });
}

void Computation::primaryComponents() {
    const NewValue newR3 = newValue("TxtCompeNr3", m_entries.Nr3);
    const NewValue newC5 = newValue("TxtCompeNc5", m_entries.Nc5);
    const NewValue newC6 = newValue("TxtCompeNc6", m_entries.Nc6);

    const auto r3 = chosen("R3", newR3, kiloohmToOhm, [&] {
        const double rounded = CompeRoundE12(Div(need(m_greq), Gm));
        return rounded < PrimaryR3Floor ? PrimaryR3Fallback : rounded;
    });
    // C5 sits on the ESR zero, C6 with R3 at fz / 30 (a tenth of fc); nF.
    const auto c5 = chosen("C5", newC5, asIs, [&] {
        return CompeRoundE12(Div(NanoPerUnit, need(r3) * TwoPi * need(m_fz)));
    });
    const auto c6 = chosen("C6", newC6, asIs, [&] {
        const double rounded =
            CompeRoundE12(Div(NanoPerUnit, (need(m_fz) / 30) * need(r3) * TwoPi));
        return rounded < PrimaryC6Floor ? PrimaryC6Fallback : rounded;
    });

    // A typed value shows as typed; a computed one in the box's form.
    m_texts.R3 = newR3.filled ? (r3 ? m_entries.Nr3 : "") : general(divided(r3, OhmPerKiloohm));
    m_texts.C5 = newC5.filled ? (c5 ? m_entries.Nc5 : "") : masked(c5);
    m_texts.C6 = newC6.filled ? (c6 ? m_entries.Nc6 : "") : masked(c6);

    const auto c5Farad = divided(c5, NanoPerUnit);
    const auto c6Farad = divided(c6, NanoPerUnit);
    store(m_result.R3, r3);
    store(m_result.C5, c5Farad);
    store(m_result.C6, c6Farad);
    if (r3 && c5Farad && c6Farad) {
        LoopComponents components;
        components.R3 = *r3;
        components.C5 = *c5Farad;
        components.C6 = *c6Farad;
        m_components = components;
    }
}

void Computation::secondaryComponents() {
    const NewValue newC5 = newValue("TxtCompeNc5", m_entries.Nc5);
    const NewValue newCx = newValue("TxtCompeNc6", m_entries.Nc6);
    const NewValue newR6 = newValue("TxtCompeNr3", m_entries.Nr3);
    const auto ipeak =
        positiveNumber("Ipeak", m_in.Ipeak, "the primary peak current box holds no number");
    const auto startt =
        positiveNumber("Startt", m_in.Startt, "the soft-start time is missing or not a number");

    const double r3 = R3Secondary;
    // C6 sets the soft start with the device's charging current.
    const auto c6 = value("C6", [&] {
        const double rounded = CompeRoundE12(
            Div(Div(NanoPerUnit * need(startt) * SoftStartFactor, DeviceCode(m_in.Device)),
                need(ipeak)) /
            1000);
        return (rounded < SecondaryC6Floor ? SecondaryC6Fallback : rounded) / NanoPerUnit;
    });
    const double r5 = R5Secondary;
    const auto r7 = value("R7", [&] { return (need(m_outVol) / Tl431Reference - 1) * r5; });
    const auto c5 = chosen("C5", newC5, nanofaradToFarad, [&] {
        return CompeRoundE12(Div(NanoPerUnit, need(m_fz) * r3 * TwoPi)) / NanoPerUnit;
    });
    // The R7-Cx zero at fc / 10.
    const auto cx = chosen("Cx", newCx, nanofaradToFarad, [&] {
        return CompeRoundE12(Div(NanoPerUnit * 10, need(m_fc) * need(r7) * TwoPi)) / NanoPerUnit;
    });
    const auto r6 = chosen("R6", newR6, asIs,
                           [&] { return CompeRoundE12(Div(r3 * need(m_gain), need(m_greq))); });
    const auto r8 = value("R8", [&] {
        return CompeRoundE12(1000 * (1 + Div(SoftStartFactor * need(r6), need(m_gain))));
    });

    m_setsFeedbackParts = true;
    m_r6 = r6;
    m_r7 = divided(r7, OhmPerKiloohm);
    m_cx = times(cx, NanoPerUnit);
    store(m_result.R3, r3);
    store(m_result.C6, c6);
    store(m_result.R5, r5);
    store(m_result.R7, m_r7);
    store(m_result.C5, c5);
    store(m_result.Cx, m_cx);
    store(m_result.R6, r6);
    store(m_result.R8, r8);
    store(m_result.Rs, RsSecondary);
    secondaryTexts(r3, c5, c6);

    if (c5 && c6 && r6 && r7 && cx && m_gain) {
        LoopComponents components;
        components.R3 = r3;
        components.C5 = *c5;
        components.C6 = *c6;
        components.R6 = *r6;
        components.R7 = *r7;
        components.Cx = *cx;
        components.CompeiGain = *m_gain;
        m_components = components;
    }
}

void Computation::pot1Components() {
    const NewValue newR3 = newValue("TxtCompeNr3", m_entries.Nr3);
    const NewValue newC5 = newValue("TxtCompeNc5", m_entries.Nc5);
    const NewValue newC6 = newValue("TxtCompeNc6", m_entries.Nc6);

    const double rs = RsPot1;
    const auto r3 = chosen("R3", newR3, kiloohmToOhm, [&] {
        return Pot1LadderValue(Pot1Ladder::R3, Div(rs * need(m_greq), need(m_gain)));
    });
    const auto c5 = chosen("C5", newC5, nanofaradToFarad, [&] {
        return Pot1LadderValue(Pot1Ladder::C5, Div(NanoPerUnit, need(m_fz) * need(r3) * TwoPi)) /
               NanoPerUnit;
    });
    const auto c6 = chosen("C6", newC6, nanofaradToFarad, [&] {
        return Pot1LadderValue(Pot1Ladder::C6,
                               Div(NanoPerUnit * 10, need(m_fc) * need(r3) * TwoPi)) /
               NanoPerUnit;
    });

    store(m_result.Rs, rs);
    store(m_result.R3, r3);
    store(m_result.C5, c5);
    store(m_result.C6, c6);
    m_result.R5 = m_result.R6 = m_result.R7 = m_result.Cx = UnusedPot1;
    secondaryTexts(r3, c5, c6);

    if (r3 && c5 && c6 && m_gain) {
        LoopComponents components;
        components.R3 = *r3;
        components.C5 = *c5;
        components.C6 = *c6;
        components.Rs = rs;
        components.CompeiGain = *m_gain;
        m_components = components;
    }
}

// Both secondary topologies show R3 in kohm and the capacitors in nF in the
// boxes' own forms, also when a New field gave the value.
void Computation::secondaryTexts(const std::optional<double>& r3, const std::optional<double>& c5,
                                 const std::optional<double>& c6) {
    m_texts.R3 = general(divided(r3, OhmPerKiloohm));
    m_texts.C5 = masked(times(c5, NanoPerUnit));
    m_texts.C6 = masked(times(c6, NanoPerUnit));
}

void Computation::sweeps(LoopTopology topology) {
    if (!m_components)
        return;
    if (m_g0 && m_fp && m_fz)
        m_out.nominal = SweepLoop(topology, PowerStage{*m_g0, *m_fp, *m_fz}, *m_components);
    if (m_g0Minimum && m_fpMinimum)
        m_out.minimum = SweepLoop(
            topology, PowerStage{*m_g0Minimum, *m_fpMinimum, MinimumPowerEsrZero}, *m_components);

    if (const auto& cut = m_out.nominal.crossover) {
        m_texts.Fo = general(cut->frequency);
        m_texts.Mf = general(cut->phase);
    }
    if (const auto& cut = m_out.minimum.crossover) {
        m_texts.fom = general(cut->frequency);
        m_texts.Mfm = general(cut->phase);
    }
}

// These boxes show the record as it now stands, fields this topology left
// alone included; the page decides which of them are visible.
void Computation::componentTexts() {
    m_texts.R6 = general(m_setsFeedbackParts ? m_r6 : m_result.R6);
    m_texts.R7 = general(m_setsFeedbackParts ? m_r7 : m_result.R7);
    m_texts.Cx = general(m_setsFeedbackParts ? m_cx : m_result.Cx);
    m_texts.Gain = general(m_gain);
    m_texts.Rs = general(m_result.Rs);
}

} // namespace

std::optional<std::string> CheckNewEntry(std::string_view text, const NumberLocale& locale) {
    if (IsEmptyEntry(text))
        return std::nullopt;
    const auto number = TryToNumber(text, locale);
    if (!number)
        return std::string(texts::InputNotAllowed);
    const std::string written = FormatGeneral(*number, locale);
    if (text != written && text != written + " ")
        return std::string(texts::DecimalSeparator);
    if (!(*number > 0) || *number > NewEntryMaximum)
        return std::string("Value  out of range !!!!");
    return std::nullopt;
}

const std::array<CompensationBox, 14>& CompensationBoxes() {
    static const std::array<CompensationBox, 14> boxes = {{
        {"TxtCompeRout", "Output Resistor (ohm):", &CompensationTexts::Rout},
        {"TxtCompeC5", "C5 capacitor (nF):", &CompensationTexts::C5},
        {"TxtCompeC6", "C6 capacitor (nF):", &CompensationTexts::C6},
        {"TxtCompeR3", "R3 Resistor (kohm):", &CompensationTexts::R3},
        {"TxtCompeC7c8", "Cout capacitor (mF):", &CompensationTexts::C7c8},
        {"TxtCompeFo", "Cut frequency  @PwMax (Hz):", &CompensationTexts::Fo},
        {"TxtCompeMf", "Phase margin  @ PwMax (Deg):", &CompensationTexts::Mf},
        {"TxtCompefom", "Cut frequency @ Pwmin (Hz):", &CompensationTexts::fom},
        {"TxtCompeMfm", "Phase margin @Pwmin (Deg):", &CompensationTexts::Mfm},
        {"TxtCompeR6", "R6 Value (ohm):", &CompensationTexts::R6},
        {"TxtCompeR7", "Calculated R7  Value (kohm):", &CompensationTexts::R7},
        {"TxtCompeCx", "Cx Value (nF):", &CompensationTexts::Cx},
        {"TxtCompeGain", "Optocoupler Gain:", &CompensationTexts::Gain},
        {"TxtCompeRs", "Rs Value  (ohm):", &CompensationTexts::Rs},
    }};
    return boxes;
}

CompensationOutcome CompeCompute(const StabilityInputs& inputs, const NewEntries& entries,
                                 const NumberLocale& locale, CompensationResult& result) {
    CompensationOutcome outcome;
    Computation(inputs, entries, locale, result, outcome).run();
    return outcome;
}

} // namespace norix
