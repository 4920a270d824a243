#pragma once
// The user texts that more than one part of the program writes: messages,
// captions, headings and the program folder's picture. Each stands here
// once, exactly as the user sees it, doubled blanks and "!!!!" included;
// the windows, the printouts, the engine and norix-cli all take it from
// here. Texts that one place alone writes stay with it, and so do the
// field texts of the input pages (engine/inputfields.h) and the result rows
// (engine/resultrows.h).

namespace norix::texts {

// ---- Refusals ---------------------------------------------------------------

// A required input left empty: Continue on the identification page and on
// the input pages.
inline constexpr const char* InputIncomplete = "Input is not complete !!!!";
// A "New" value of the stability page that is not a number.
inline constexpr const char* InputNotAllowed = "Input  not allowed !!!!";
// A decimal text that does not format back to itself: the input boxes on
// leaving, the stability page's "New" values.
inline constexpr const char* DecimalSeparator =
    "Please use the decimal separator ( [.] or [,] ) according your PC setting !!!!";

// ---- Captions followed by the project's title -------------------------------

// The main window on the identification and input pages.
inline constexpr const char* ParametersCaption = "Project Parameters  -  ";
// The main window on the result pages, and norix-cli's result page.
inline constexpr const char* OutputsCaption = "Project Outputs  -  ";

// ---- Captions of the input pages that the report and norix-cli show too ----

// The identification page; the revision dates are numbered 1 to 5.
inline constexpr const char* ProjectCodeCaption = "Project Code";
inline constexpr const char* ProjectDescriptionCaption = "Project Description";
inline constexpr const char* StartupDateCaption = "Startup Date";
inline constexpr const char* GeneralRemarksCaption = "General Remarks";
inline constexpr const char* RevisionDatesCaption = "Project Revision Dates";

// The application page: the line frequency's row, and the frame with the
// options of the transformer design.
inline constexpr const char* LineFrequencyCaption = "Line Frequency  (Hz):";
inline constexpr const char* TransformerDesignCaption = "Transformer design";
inline constexpr const char* DesignedTransformerOption = "Yes";
inline constexpr const char* GivenTransformerOption = "No";

// The frames of the regulation options and of the device list.
inline constexpr const char* RegulationTypeCaption = "Regulation Type";
inline constexpr const char* PrimaryRegulationOption = "Primary Regulation";
inline constexpr const char* SecondaryRegulationOption = "Secondary Regulation";
inline constexpr const char* DeviceTypeCaption = "Device Type";

// The transformer design page: the core options, the captions of the core
// list's label (a save keeps whether it reads "Selected Core"), and the
// grade's label with a forced core.
inline constexpr const char* SuggestedParametersOption = "Suggested parameters";
inline constexpr const char* ForcedParametersOption = "Forced parameters";
inline constexpr const char* SuggestedCoreCaption = "Suggested Core";
inline constexpr const char* SelectedCoreCaption = "Selected Core";
inline constexpr const char* ListedCoreCaption = "Selected Core from the list";
inline constexpr const char* ForcedGradeCaption = "Ferrite Grade          ";

// ---- The result pages --------------------------------------------------------

// The caption of the input capacitor list, as the engine chose the value.
inline constexpr const char* StandardCapacitorCaption = "Standard Input Capacitor(uF):";
inline constexpr const char* ComputedCapacitorCaption = "Computed Input Capacitor(uF):";

// ---- The Tools windows, their printouts and norix-cli ----------------------

// Headings followed by the project's title.
inline constexpr const char* DesignCheckHeading = "Design check  -  ";
inline constexpr const char* TransformerConstructionHeading = "Transformer construction  -  ";
inline constexpr const char* LossBudgetHeading = "Loss budget  -  ";
// The columns of the loss budget: a row's name, then its values at the two
// ends of the mains range.
inline constexpr const char* LossItemColumn = "Item";
inline constexpr const char* LowestMainsColumn = "Lowest mains";
inline constexpr const char* HighestMainsColumn = "Highest mains";
// The first columns of the design check, on screen and printed.
inline constexpr const char* CheckPartColumn = "Part";
inline constexpr const char* CheckColumn = "Check";
inline constexpr const char* CheckValueColumn = "Value";
inline constexpr const char* CheckLimitColumn = "Limit";
inline constexpr const char* CheckVerdictColumn = "Verdict";

// ---- The program ----------------------------------------------------------------

// The title of the program's message boxes and of its information box.
inline constexpr const char* ProgramTitle = "NorixXXX Design Software";
// What a screen reader calls the logo of the start-up screen and the main window.
inline constexpr const char* LogoName = "Logo";

// ---- The program folder -----------------------------------------------------

// The logo of the windows and of every printed page.
inline constexpr const char* LogoFile = "\\bmp\\lo1.bmp";

} // namespace norix::texts
