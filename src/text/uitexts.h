// SPDX-License-Identifier: GPL-3.0-or-later
// Every text the program shows, in one table. UTF-8, exactly as the program
// has always shown them (spelling included); they are converted at the
// window edge like any other text.
#pragma once

namespace text::ui {

inline constexpr const char* kTitle = "Polyglotta";
inline constexpr const char* kTitlePro = "Polyglotta Pro";
inline constexpr const char* kVersionPro = "Pro";

// The note over a word box when the lookup went on with a base form of the
// typed word: "talossa → talo", a compound's last part "sanakirjassa → kirja
// (sista led)".
inline constexpr const char* kBaseFormArrow = " \u2192 ";
inline constexpr const char* kCompoundPartNote = " (sista led)";

// Start-up and the dictionary.
inline constexpr const char* kAlreadyRunning =
    "Polyglotta är redan startad. Tryck CTRL och ESC för att see Windows aktiva sessioner";
inline constexpr const char* kShareCaption = "SHARE";
inline constexpr const char* kShareMissing =
    "Problem vid öppnandet av databasen. Den troligaste orsaken är att Duanvänder Windows 3.1 och att "
    "SHARE.EXE inte är intallerad. Var vänlig och läs LÄSMIG filen om hur man aktiverar SHARE.";
inline constexpr const char* kErrorCaption = "Error";
inline constexpr const char* kOpenFailed =
    "Problem vid öppnandet av databasen";  // then " <dir>/PRO.MDB. (<n>)"
inline constexpr const char* kContactSupport = "Var vänlig, kontakta vår 'Technical Support'";
// Glance: the question before it is switched on, the main window's caption
// while it is on, and the box when restoring the window switches it off.
inline constexpr const char* kAskGlance = "Aktivera Glance?";
inline constexpr const char* kTitleGlance = "Translator   [Glance active]";
inline constexpr const char* kGlanceOff = "Glance är deaktiverad.";
// Switching Glance on where no other program's window can be typed into.
inline constexpr const char* kGlanceNeedsX11 =
    "Glance skriver översättningen i andra program och behöver därför en X11-session. Glance förblir "
    "avstängd.";
// The same in a Wayland session whose compositor does not let a program read
// the clipboard in the background or send keys.
inline constexpr const char* kGlanceWaylandLacks =
    "Glance skriver översättningen i andra program. Den här Wayland-sessionen låter inte program läsa "
    "urklippet i bakgrunden eller skicka tangenttryckningar (protokollen för urklippskontroll och virtuellt "
    "tangentbord saknas, liksom skrivbordsportalens fjärrstyrning), och det finns ingen X11-session att "
    "använda i stället. Glance förblir avstängd.";
// Switching Glance on where the desktop asks the user first, and the user
// refused (or the desktop did not answer).
inline constexpr const char* kGlanceNotGranted =
    "Glance skriver översättningen i andra program och behöver därför skrivbordets tillstånd att styra "
    "tangentbordet. Tillståndet gavs inte. Glance förblir avstängd.";

// List length.
inline constexpr const char* kListLengthPrompt = "Var vänlig och ge ordlistans längd. ";
inline constexpr const char* kListLengthDefault = "10";
inline constexpr const char* kListLengthRange = "värdet bör vara mellan 10 och 200";
inline constexpr const char* kListLengthCaption = "&Listlängd: ";

// Saving an explanation failed; the text stays in the box and is saved again later.
inline constexpr const char* kExplanationNotSaved =
    "Förklaringen kunde inte sparas i SELITYs.MDB. Så länge rutan är gul är texten inte sparad.";

// Leaving with an explanation that could not be saved; each is followed by
// the path of the file the text goes to.
inline constexpr const char* kLeaveUnsaved =
    "Förklaringen kunde inte sparas i SELITYs.MDB. Vill du avsluta ändå? Den gula texten sparas då i filen ";
inline constexpr const char* kRecoveryFailed = "Den gula texten kunde inte heller sparas i filen ";
inline constexpr const char* kRecoveryFailedEnd = ". Polyglotta avslutas inte, så att texten finns kvar.";
// At the next start.
inline constexpr const char* kRecoveryOffer =
    "Förklaringar som inte kunde sparas förra gången finns i filen ";
inline constexpr const char* kRecoveryOfferEnd = ". Vill du spara dem i SELITYs.MDB nu?";
inline constexpr const char* kRecoveryWhere =
    "Förklaringar som inte kunde sparas förra gången finns i filen ";
inline constexpr const char* kRecoveryKept = "Förklaringarna kunde inte sparas; de finns kvar i filen ";

// A lookup that met an error of the engine: then its text and number.
inline constexpr const char* kDictionaryReadError =
    "Ordboken PRO.MDB kunde inte läsas helt; listorna visar det som lästes före felet. Databasens fel: ";
// An explanation that could not be read: then the engine's text and number.
inline constexpr const char* kExplanationReadError =
    "Förklaringen kunde inte läsas ur SELITYs.MDB; rutan visar ingen text. Databasens fel: ";

// Menu captions after start.
inline constexpr const char* kMenuEdit = "&Redigera";
inline constexpr const char* kMenuCopy = "&Kopiera";
inline constexpr const char* kMenuPaste = "&Klistra in";
inline constexpr const char* kMenuOptions = "&Tillval";
inline constexpr const char* kMenuAlways = "&Alltid överst";
inline constexpr const char* kMenuCyrFont = "Cyrillisk &font";
inline constexpr const char* kMenuCyrChar = "&Bokstavstabell";
inline constexpr const char* kMenuExit = "&Avsluta";
inline constexpr const char* kMenuSelLang = "&Välj...";
inline constexpr const char* kMenuActivate = "&Aktivera";
inline constexpr const char* kMenuLanguages = "&Språkval";
inline constexpr const char* kMenuAbout = "&Om Polyglotta";

// The quick language pair window.
inline constexpr const char* kSourceFrame = "Utgångsspråk";
inline constexpr const char* kDestFrame = "Mål språk";
inline constexpr const char* kLanguageNames[6] = {"Finska", "Engelska", "Svenska",
                                                  "Tyska",  "Estniska", "Ryska"};

// Fonts.
inline constexpr const char* kNoFont = "No font!";
// "Font " + face + this, in the "No font!" box.
inline constexpr const char* kNoFontBefore = "Font ";
inline constexpr const char* kNoFontAfter =
    " not installed. Please refer to the README file about how to install the default cyrillic font.";
inline constexpr const char* kFontCaption = "Font";
inline constexpr const char* kFontNotInstalled =
    "fonten är inte installerad. Var vänlig och läs LÄSMIG filen om hur man installerar den cyrilliska "
    "fonten.";

}  // namespace text::ui
