#include "inputfields.h"

#include <cassert>

namespace norix {

namespace {

using Check = LeavingCheck;

const FieldDefinition Fields[] = {
    {"TxtVoltMin", &DesignSpec::VoltMin, 10, Stored::Always, Reset::NewAndFreshStart,
     Required::Always, "Minimum AC Input Voltage (V):", KeyClass::Whole, Check::Range, 85, 195,
     "Minimum AC Input Voltage out of range !!!!", "Minimum AC Input Voltage out of range !!!!",
     "Minimum AC input.   -    Allowed range  85V -  195V"},
    {"TxtVoltMax", &DesignSpec::VoltMax, 11, Stored::Always, Reset::NewAndFreshStart,
     Required::Always, "Maximum AC Input Voltage (V):", KeyClass::Whole, Check::Range, 132, 300,
     "Maximum AC Input Voltage out of range !!!!", "Maximum AC Input Voltage out of range !!!!",
     "Maximum AC input.    Allowed range  132V - 300V"},
    {"TxtSwfrequ", &DesignSpec::Swfrequ, 12, Stored::Always, Reset::NewAndFreshStart,
     Required::Always, "Switching Frequency (Hz):", KeyClass::Whole, Check::Range, 10000, 200000,
     "Switching Frequency  out of range !!!!", "Switching Frequency out of range !!!!",
     "NorixXXX Switching frequency.   Allowed range 10000 - 200000 Hz"},
    {"TxtOutVol", &DesignSpec::OutVol, 13, Stored::Always, Reset::NewAndFreshStart,
     Required::Always, "Output Voltage  (V):", KeyClass::Decimal, Check::Range, 5, 150,
     "Output Voltage  out of range !!!!", "Output Voltage out of range !!!!",
     "Output Voltage of Power Supply.   Allowed range 5V - 150V. The decimal separator ( [.] or "
     "[,]) must be according to your computer setting."},
    {"TxtOutPw", &DesignSpec::OutPw, 14, Stored::Always, Reset::NewAndFreshStart, Required::Always,
     "Nominal Output Power  (W):", KeyClass::Whole, Check::DeviceRange, 5, 0,
     "Output Power out of range !!!!", "Nominal Output Power out of range !!!!",
     "Output Power of Power Supply . Allowed range 5W - 100W for Norix100.  Allowed range 5W - 50W "
     "for Norix50",
     Marks::UnlessRefilled},
    {"TxtOutPwm", &DesignSpec::OutPwm, 37, Stored::Always, Reset::New, Required::Always,
     "Minimum Output Power  (W):", KeyClass::Decimal, Check::DeviceRange, 0.1, 0,
     "Minimum output power out of range !!!!", "Minimum Out Power out of range !!!!",
     "Minimum Output Power of Power Supply.  Allowed range 0.1 W - Nominal Output Power. The "
     "decimal separator ( [.] or [,]) must be according to your computer setting."},
    {"TxtEffi", &DesignSpec::Effi, 15, Stored::Always, Reset::NewAndFreshStart, Required::Always,
     "Efficiency :", KeyClass::Decimal, Check::Range, 0.3, 0.85, "Efficiency out of range !!!!",
     "Efficiency out of range !!!!",
     "Efficiency.    Allowed range 0.3 - 0.85 - Suggested value 0.8. The decimal separator ( [.] "
     "or [,]) must be according to your computer setting."},
    {"TxtInripple", &DesignSpec::Inripple, 16, Stored::Always, Reset::NewAndFreshStart,
     Required::Always, "Input Ripple  (V):", KeyClass::Whole, Check::Range, 10, 100,
     "Input Ripple out of range !!!!", "Input Ripple out of range !!!!",
     "Input Ripple across C2 capacitor.   Allowed range  10V - 100V"},
    {"TxtFcripple", &DesignSpec::Fcripple, 19, Stored::Always, Reset::New, Required::Always,
     "First cell output ripple (V):", KeyClass::Decimal, Check::Range, 0.1, 2,
     "First cell output ripple out of range !!!!", "First cell output ripple out of range !!!!",
     "First cell output ripple (Ripple across C7 (See schematic)).   Allowed range  0.1V - 2V. The "
     "decimal separator ( [.] or [,]) must be according to your computer setting."},
    {"TxtScripple", &DesignSpec::Scripple, 20, Stored::Always, Reset::New, Required::Always,
     "Second cell output ripple (V):", KeyClass::Decimal, Check::Range, 0.01, 1,
     "Second cell output ripple out of range !!!!", "Second cell output ripple out of range !!!!",
     "Second cell output ripple (Ripple across C8 ( See schematic)).   Allowed range  0.01V - 1V. "
     "The decimal separator ( [.] or [,]) must be according to your computer setting."},
    {"TxtCoRo", &DesignSpec::CoRo, 21, Stored::Always, Reset::New, Required::Always,
     " Ro*Co (ohm*uF) :", KeyClass::Whole, Check::Range, 5, 200, "Ro*Co out of range !!!!",
     "Ro*Co out of range !!!!",
     "Output filter capacitor ESR  Value ( ohm * uF).  Allowed range 5 - 200"},
    {"TxtVor", &DesignSpec::Vor, 17, Stored::Always, Reset::NewAndFreshStart,
     Required::DesignedTransformer, "Reflected Output Voltage (V):", KeyClass::Whole, Check::Range,
     50, 150, "Reflected Output Voltage out of range !!!!",
     "Reflected Output Voltage out of range !!!!",
     "Reflected Output Voltage.  Allowed range 50V - 150V"},
    {"TxtVdson", &DesignSpec::Vdson, 0, Stored::Never, Reset::Kept, Required::Never,
     "Norix100  Vdson  (V):", KeyClass::Any, Check::None, 0, 0, "", "", "Norix100 Vdson",
     Marks::Never, true},
    {"TxtCompeiGain", &DesignSpec::CompeiGain, 41, Stored::SecondaryRegulation,
     Reset::NewAndFreshStart, Required::SecondaryRegulation, "Optocoupler Gain:", KeyClass::Decimal,
     Check::Range, 0.2, 1, "Photocoupler gain  out of range !!!!", "",
     "Optocoupler Gain.  Allowed range  0.2 -  1 . The decimal separator ( [.] or [,]) must be "
     "according to your computer setting."},
    {"TxtStartt", &DesignSpec::Startt, 38, Stored::Always, Reset::New, Required::SoftStart,
     "Soft Startup (msec):", KeyClass::Whole, Check::Range, 5, 20,
     "Soft Startup Time out of range !!!!", "",
     "Soft Startup Time.  Allowed range  5 msec  -  20 msec "},
    {"TxtL1", &DesignSpec::L1, 22, Stored::Always, Reset::NewAndFreshStart,
     Required::GivenTransformer, "Primary Inductance (uH):", KeyClass::Whole, Check::Range, 50,
     1500, "Primary inductance  out of range !!!!", "Primary Inductance out of range !!!!",
     "Primary inductance.  Allowed range 50uH - 1500 uH."},
    {"TxtNPNS", &DesignSpec::NPNS, 25, Stored::Always, Reset::NewAndFreshStart,
     Required::GivenTransformer, "Turns Ratio  (Np/Ns):", KeyClass::Decimal, Check::Range, 0.5, 30,
     "Turns ratio  out of range !!!!", "Turns Ratio out of range !!!!",
     "Turns Ratio (Np/Ns). Allowed range 0.5 - 30. The decimal separator ( [.] or [,]) must be "
     "according to your computer setting."},
    {"TxtLlk", &DesignSpec::Llk, 24, Stored::Always, Reset::NewAndFreshStart,
     Required::GivenTransformer, "Primary Leak.  Inductance (uH):", KeyClass::Whole, Check::Range,
     1, 100, "Primary leakage inductance out of range !!!!",
     "Primary leakage Inductance out of range !!!!",
     "Primary leakage inductance. Allowed range 1uH - 100uH."},
    {"TxtL2", &DesignSpec::L2, 23, Stored::Always, Reset::NewAndFreshStart, Required::Never,
     "Secondary Inductance (uH):", KeyClass::Whole, Check::None, 0, 0, "", "",
     "Spiegazione relativa al campo\r\nL2", Marks::Never},
    {"TxtN2", &DesignSpec::N2, 18, Stored::Always, Reset::NewAndFreshStart,
     Required::GivenTransformer, "Secondary Turns", KeyClass::Whole, Check::Range, 1, 50,
     "Secondary turns out of range !!!!", "", "Secondary turns.  Allowed range  1 - 50"},
    {"TxtNa", &DesignSpec::Na, 27, Stored::Always, Reset::NewAndFreshStart,
     Required::GivenTransformer, "Auxiliary Turns", KeyClass::Whole, Check::Range, 1, 50,
     "Auxiliary turns out of range !!!!", "", "Auxiliary Turns.  Allowed range  1 - 50"},
    {"TxtFlu", &DesignSpec::Flu, 33, Stored::Always, Reset::NewAfterChoices,
     Required::DesignedTransformer, "Flux Density (G) (Max 3000):", KeyClass::Whole, Check::Range,
     1000, 3000, "Flux density  out of range !!!!", "Flux Density out of range !!!!",
     "Flux Density.  Allowed range 1000G - 3000G."},
    {"TxtGrade", &DesignSpec::Grade, 36, Stored::ForcedCore, Reset::Kept, Required::ForcedCore,
     "Suggested Ferrite Grade", KeyClass::Any, Check::None, 0, 0, "", "", ""},
    {"TxtTipoCore", &DesignSpec::TipoCore, 32, Stored::ForcedCore, Reset::New, Required::ForcedCore,
     "Core Type", KeyClass::Any, Check::None, 0, 0, "", "", ""},
    {"TxtAreaequ", &DesignSpec::Areaequ, 35, Stored::ForcedCore, Reset::New, Required::ForcedCore,
     "Effective Area Core (cm^2):", KeyClass::Decimal, Check::Positive, 0, 0,
     "Effective Area Core out of range !!!!", "Effective area Core out of range !!!!",
     "Effective Area Core.  Allowed range >= 0 Cm^2. The decimal separator ( [.] or [,]) must be "
     "according to your computer setting."},
};

} // namespace

std::span<const FieldDefinition> FieldDefinitions() {
    return Fields;
}

const FieldDefinition& FieldDefinitionFor(std::string_view name) {
    for (const FieldDefinition& field : Fields)
        if (name == field.name)
            return field;
    assert(false && "no such input field");
    return Fields[0];
}

const FieldDefinition& FieldDefinitionFor(std::string DesignSpec::*text) {
    for (const FieldDefinition& field : Fields)
        if (field.text == text)
            return field;
    assert(false && "no input field holds this text");
    return Fields[0];
}

} // namespace norix
