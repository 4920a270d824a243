#pragma once
// The numbers of the project record's slots, one line of the file each.
// Slots 39, 40 and 42 hold constants written under secondary regulation;
// slots 43 to 50 are never filled by a save and carry over from the file
// opened last.

namespace norix {

struct ProjectSlot {
    enum : int {
        // The identification page.
        Code = 1,
        Descri = 2,
        Data = 3,
        Rem = 4,
        Da1 = 5,
        Da2 = 6,
        Da3 = 7,
        Da4 = 8,
        Da5 = 9,
        // The input texts.
        VoltMin = 10,
        VoltMax = 11,
        Swfrequ = 12,
        OutVol = 13,
        OutPw = 14,
        Effi = 15,
        Inripple = 16,
        Vor = 17,
        N2 = 18,
        Fcripple = 19,
        Scripple = 20,
        CoRo = 21,
        L1 = 22,
        L2 = 23, // the secondary inductance box, never shown
        Llk = 24,
        NPNS = 25,
        // The choices.
        TransformerDesign = 26, // OptNotra: true when the program designs the transformer
        Na = 27,
        Fifty = 28,               // Opt50: true for 50 Hz mains
        PrimaryRegulation = 29,   // Optregpr
        SecondaryRegulation = 30, // Optregsn
        DevicePosition = 31,      // 0-based position in CmbDev, -1 when none is chosen
        CoreType = 32,            // CmbTipoFerr text (suggested) or TxtTipoCore (forced)
        Flu = 33,
        CoreSuggested = 34, // false when LblSugCore read "Selected Core"; read by Continue
        Areaequ = 35,       // the text "0" with the suggested core, else TxtAreaequ
        Grade = 36,         // forced core only; kept with the suggested core
        OutPwm = 37,
        Startt = 38,
        SecondaryZero1 = 39, // integer 0 under secondary regulation, else kept
        SecondaryZero2 = 40, // as slot 39
        CompeiGain = 41,     // the empty text under primary regulation
        SecondaryZero3 = 42, // integer 0 under secondary regulation, else the empty text
        FirstCarried = 43,   // 43 to 50: never filled, kept as read
        LastCarried = 50,
    };
};

} // namespace norix
