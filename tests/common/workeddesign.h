#pragma once
// The worked design the engine tests start from: 85 to 264 V at 50 Hz,
// 100 kHz, 12 V and 20 W at 80 % efficiency, 20 V input ripple, a designed
// transformer with Vor 100 V and 2000 G on the suggested core, Norix100 with
// primary regulation and an RCD snubber (variant 0). The decimal texts are
// typed with the locale's separator, as the engineer would.

#include "catalogue.h"
#include "designrecords.h"
#include "numbers.h"

#include <string>

namespace norix::test {

inline std::string typed(std::string text, const NumberLocale& locale) {
    for (char& c : text)
        if (c == '.')
            c = locale.decimal;
    return text;
}

inline DesignSpec workedSpec(const NumberLocale& locale = NumberLocale::point()) {
    DesignSpec spec;
    spec.VoltMin = "85";
    spec.VoltMax = "264";
    spec.Swfrequ = "100000";
    spec.OutVol = "12";
    spec.OutPw = "20";
    spec.Effi = typed("0.8", locale);
    spec.Inripple = "20";
    spec.Vor = "100";
    spec.Vdson = "5";
    spec.Fcripple = typed("0.5", locale);
    spec.Scripple = typed("0.05", locale);
    spec.CoRo = "50";
    spec.OutPwm = "1";
    spec.Flu = "2000";
    spec.Grade = "3C85";
    spec.LineFrequency = LineFrequency::Hz50;
    spec.RegulationType = Regulation::Primary;
    spec.TransformerDesign = true;
    spec.CoreChoice = CoreSource::Suggested;
    spec.DeviceIndex = 0;
    spec.DeviceText = DeviceListEntries(Regulation::Primary)[0];
    spec.CircuitVariant = 0;
    spec.CoreText = CoreListEntries()[0];
    return spec;
}

// The same converter with the transformer given: 1000 uH, 10 uH leakage,
// turns ratio 8 (so Vreflected = 13 V * 8 = 104 V).
inline DesignSpec givenTransformerSpec(const NumberLocale& locale = NumberLocale::point()) {
    DesignSpec spec = workedSpec(locale);
    spec.TransformerDesign = false;
    spec.L1 = "1000";
    spec.Llk = "10";
    spec.NPNS = "8";
    spec.N2 = "5";
    spec.Na = "6";
    return spec;
}

} // namespace norix::test
