#pragma once
// Hand-filled records of a realistic design (85-264 V, 50 Hz, 12 V, 20 W,
// Norix100 with an RCD snubber, designed transformer), as a design run
// leaves them, for testing the result side without the engine.

#include "catalogue.h"
#include "designrecords.h"
#include "workeddesign.h"

#include <QStringList>

#include <cmath>

namespace norix::testing {

inline ChartData curve(const char* title, const char* left, int setting, double scale) {
    ChartData data;
    for (int i = 0; i < 44; ++i)
        data.points.push_back({85.0 + 5 * i, scale * (1.0 + 0.5 * std::cos(i / 10.0))});
    data.title = title;
    data.leftTitle = left;
    data.bottomTitle = "Vmains (V)";
    data.setting = setting;
    return data;
}

inline DesignResult sampleResult() {
    DesignResult r;
    r.Vmin = "96.4";
    r.Vmax = "373";
    r.C2 = "40.21";
    r.Crip = "23.8";
    r.Dmax = ".51";
    r.Ipeak = ".82";
    r.Iprms = ".33";
    r.Ipeaks = "4.49";
    r.Isrms = "2.27";
    r.Opmode = " DISCONTINUOUS";
    r.Vor = "";
    r.Vz = "";
    r.Vdrain = "593.616780508098"; // the general form, all 15 digits
    r.Ccsn = "1.91";
    r.Cssn = "2.2";
    r.Rcsn = "56.47";
    r.Rssn = "56.";
    r.Prx = "1.2";
    r.C7 = "1063.03";
    r.C8 = "135.2";
    r.L2 = "3.3";
    r.R2 = "14.09";
    r.C4 = "1";
    r.Lp = "599";
    r.Ll = "59.9";
    r.Np = "58";
    r.Ns = "7";
    r.Ratio = "8.29";
    r.Coret = "E20/10/6";
    r.Ae = ".32";
    r.Gra = "3C85";
    r.Flu = "2000";
    r.Gap = ".21";
    r.Aux = "7.65";
    r.C2Standard = " 56";
    for (const char* entry : {"47", "56", "68", "82", "100", "150", "220", "267", "276", "288",
                              "302", "320", "370", "440"})
        r.C2List.push_back(entry);
    r.C2Label = "Standard Input Capacitor(uF):";
    r.War = " In the calculation, the standard  input capacitor value is reduced by 20%, to take "
            "into account its precision (+-20%).";
    r.Graph1Duty = curve("Duty cycle vs Vmains", "%", 2, 30);
    r.Graph2Treset = curve("Treset vs Vmains", "usec", 2, 4);
    r.Graph3Totpon = curve("Total Power Losses vs Vmains @(Tj=100°C, Pw=20 W)", "W", 2, 0.6);
    r.Graph4Irmsp = curve("Primary Irms current vs Vmains", "A", 3, 0.3);
    r.Graph5Irmss = curve("Secondary Irms current vs Vmains", "A", 3, 2.2);
    r.Graph6Poff = curve("Total Power Losses vs Vmains @(Tj=60°C, Pw=20 W)", "W", 3, 0.5);
    r.Graph7Idt.title = "Primary Current shape @ Vmains = 85 V";
    r.Graph7Idt.leftTitle = "A";
    r.Graph7Idt.bottomTitle = "Time (sec)";
    r.Graph7Idt.setting = 3;
    for (int i = 1; i <= 60; ++i)
        r.Graph7Idt.points.push_back({1e-7 * (i - 1), i <= 50 ? 0.0164 * (i - 1) : 0.0});
    r.Graph8Vd.title = "Drain Voltage shape @ Vmains = 85 V";
    r.Graph8Vd.leftTitle = "V";
    r.Graph8Vd.bottomTitle = "Time (usec)";
    r.Graph8Vd.setting = 3;
    for (int i = 1; i <= 260; ++i)
        r.Graph8Vd.points.push_back({0.04 * i, i < 120 ? 5.0 : (i < 130 ? 380.0 : 196.0)});
    return r;
}

// RCD clamp and designed transformer unless told otherwise.
inline ResultView sampleView(bool rcdClamp = true, bool designedTransformer = true) {
    ResultView v;
    v.rcdRowsVisible = rcdClamp;
    v.vzVisible = !rcdClamp;
    v.lpAndRatioVisible = designedTransformer;
    v.vorVisible = !designedTransformer;
    v.transformerPageAvailable = designedTransformer;
    return v;
}

// The "New Vmains" entries of a sweep from 85 V: 85 to 300 in 5 V steps.
inline QStringList sampleMainsVoltages() {
    QStringList voltages;
    for (int v = 85; v <= 300; v += 5)
        voltages << QString::number(v);
    return voltages;
}

inline EngineState sampleState() {
    EngineState s;
    s.VmainsStart = 85;
    s.C2Shown = 56e-6;
    s.C2Min = 56e-6;
    s.Device = Device::Norix100;
    return s;
}

// The same design as typed on the input pages, for runs of the real engine.
inline DesignSpec realisticSpec() {
    return test::workedSpec();
}

} // namespace norix::testing
