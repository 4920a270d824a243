#pragma once
// The design records: the specification as typed (DesignSpec), the results as
// shown (DesignResult), the engine's working values that other windows read
// (EngineState), the compensation components (CompensationResult) and the
// chart data that the curves and waveforms are drawn from (ChartData).
//
// The records are text-first. Inputs keep the characters the engineer typed;
// results are the texts written into the result boxes. Where a later step
// reuses a result "as displayed" it reads the text back with ToNumber, so
// the display rounding is part of the computation.

#include "catalogue.h"

#include <cstdint>
#include <string>
#include <vector>

namespace norix {

enum class CoreSource { Suggested, Forced };

// The mains frequency, Opt50 or Opt60. Its number is the hertz the
// computations take and norix-cli writes; a working value never written
// holds 0 (LineFrequency{}).
enum class LineFrequency : std::int16_t { Hz50 = 50, Hz60 = 60 };
constexpr std::int16_t Hertz(LineFrequency frequency) {
    return static_cast<std::int16_t>(frequency);
}

// What the waveforms were last drawn for: the design run, at the first
// mains voltage of the sweep, or a pick in one of the two "New Vmains"
// lists, at the voltage picked.
enum class WaveformSource : std::int16_t {
    EngineRun = 0,
    OverviewList = 1,    // CmbGraphics
    SingleChartList = 2, // Cmb1Graphics
};

struct DesignSpec {
    // Texts of the input fields, named as the fields without their "Txt".
    std::string VoltMin, VoltMax, Swfrequ, OutVol, OutPw, Effi, Inripple, Vor, Vdson;
    std::string Fcripple, Scripple, CoRo, OutPwm, CompeiGain, Startt;
    std::string L1, Llk, NPNS, N2, Na; // given transformer
    std::string L2; // the secondary inductance box, never shown: only project files keep it
    std::string Flu, TipoCore, Grade, Areaequ; // designed transformer, forced core

    norix::LineFrequency LineFrequency = norix::LineFrequency::Hz50;
    Regulation RegulationType = Regulation::Primary;
    bool TransformerDesign = true; // "Yes": the program designs the transformer
    CoreSource CoreChoice = CoreSource::Suggested;

    std::string DeviceText; // text of the device list CmbDev
    int DeviceIndex = 0;    // position of the chosen CmbDev entry, -1 when none
    int CircuitVariant = 0; // 0..11: device index, plus 4 under secondary regulation
    std::string CoreText;   // text of the core list CmbTipoFerr

    bool operator==(const DesignSpec&) const = default;
};

struct ChartPoint {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const ChartPoint&) const = default;
};

// One line chart: points joined in order against x, three titles, and the
// drawing setting the callers pass (2 or 3).
struct ChartData {
    std::vector<ChartPoint> points;
    std::string title;
    std::string leftTitle;
    std::string bottomTitle;
    int setting = 0;
    bool operator==(const ChartData&) const = default;
};

// The shown texts of every result box, named as the boxes without their
// "TxtFraOutput" prefix. An empty text is a box never written.
struct DesignResult {
    std::string Vmin, Vmax, C2, Crip;
    std::string Dmax, Ipeak, Iprms, Ipeaks, Isrms;
    std::string Opmode, Vor;
    std::string Vz, Vdrain, Ccsn, Cssn, Rcsn, Rssn, Prx;
    std::string C7, C8, L2, R2, C4;
    std::string Lp, Ll, Np, Ns, Ratio, Coret, Ae, Gra, Flu, Gap, Aux;

    std::string C2Standard;          // text of the standard capacitor list CmbFraOutputC2
    std::vector<std::string> C2List; // entries of CmbFraOutputC2 ("47" ... "440")
    std::string C2Label;             // caption of LblFraOutputC2s
    std::string War;                 // the derating note TxtFraOutputWar

    // The six curves over the mains range and the two waveforms.
    ChartData Graph1Duty, Graph2Treset, Graph3Totpon, Graph4Irmsp, Graph5Irmss, Graph6Poff;
    ChartData Graph7Idt, Graph8Vd;
    bool operator==(const DesignResult&) const = default;
};

// What a design run decided about the result pages, for the window to apply.
struct ResultView {
    bool lpAndRatioVisible = true;        // rows Lp and Ratio (designed transformer)
    bool vorVisible = false;              // row of the result Vor (given transformer)
    bool rcdRowsVisible = true;           // rows Ccsn, Cssn, Rcsn, Rssn, Prx (RCD clamp)
    bool vzVisible = false;               // row Vz (Zener clamp)
    bool transformerPageAvailable = true; // "Transf. Output" and FraFrmInpuOuttra

    // Limit checks: messages in the order they are shown (each after a beep),
    // and which of the three boxes turn red (the others are yellow).
    std::vector<std::string> limitMessages;
    bool vminRed = false;
    bool vdrainRed = false;
    bool ipeakRed = false;
    bool operator==(const ResultView&) const = default;
};

// The compensation network's components in their stored units (R7 in kohm,
// C5 and C6 in F, Cx in nF, the rest in ohm). The design engine borrows R7 and
// R8 as scratch for the largest ESR of C7 and C8 until the stability
// computation overwrites them with the resistors.
struct CompensationResult {
    double R3 = 0, C5 = 0, C6 = 0, R5 = 0, R6 = 0, R7 = 0, R8 = 0, Cx = 0, Rs = 0;
    bool operator==(const CompensationResult&) const = default;
};

// Working values of the engine. They persist from run to run: a run
// overwrites them field by field and clears nothing, because a failed step
// must leave the previous run's value (0 for a value never written).
struct EngineState {
    double Vmin = 0;                       // V, the full (unrounded) minimum DC bus voltage
    std::int16_t VmaxDc = 0;               // V, VoltMax times sqrt(2), rounded
    double Lp = 0;                         // uH
    double Np = 0, Ns = 0;                 // turns
    double NpNs = 0;                       // turns ratio used by the sweep
    double Vreflected = 0;                 // V
    double Tsw = 0;                        // s, switching period
    double IpeakDcm = 0;                   // A, discontinuous-mode peak current
    double Tquarter = 0;                   // s, quarter of the mains period (0.005 or 0.00416)
    norix::LineFrequency LineFrequency{};  // of the specification the capacitor step last read
    double Vpk = 0, VpkSquared = 0;        // V and V2
    double Vz = 0, Vclamp = 0, Vdrain = 0; // V
    std::int16_t C2Chosen = 0;             // 1 after an accepted pick of a standard input capacitor
    double C2Selected = 0, C2Min = 0, C2Shown = 0, C2Effective = 0; // F
    double C7 = 0, C8 = 0;                                          // uF
    double C7Part1 = 0, C7Part2 = 0, C8Part1 = 0, C8Part2 = 0;      // uF, 0 when unused
    double VmainsStart = 0; // V, first mains voltage of the sweep
    std::int16_t VminSteps = 0, CurveVminSteps = 0;
    norix::Device Device{}; // set on Continue from the device text
    norix::WaveformSource WaveformSource = norix::WaveformSource::EngineRun;
    // (Treset + Ton) / Tsw of the last waveform drawing, which decides the
    // drawn mode (DesignedContinuousThreshold).
    double WaveformModeRatio = 0;
    // Whether the result page's Opmode names a continuous mode (" CONTINUOUS
    // up to ..."), written with it.
    bool OpmodeContinuous = false;
    // The values the result boxes Ll, Cssn, Rssn, Prx and L2 show rounded,
    // written with their texts, for the review and the netlist.
    double Ll = 0;   // uH, leakage inductance
    double Cssn = 0; // nF, standard C10
    double Rssn = 0; // kohm, standard Rx
    double Prx = 0;  // W, dissipated in Rx
    double L2 = 0;   // uH, output filter inductor
    // The shown texts that later steps read back.
    std::string DmaxText, IpeakText, IpeaksText, IsrmsText;
    // Per-point sweep values, entry i-1 for point i.
    std::vector<double> VminCurve, TonCurve, TresetCurve, IrmsPCurve, IrmsSCurve;

    CompensationResult compensation;
    bool operator==(const EngineState&) const = default;
};

} // namespace norix
