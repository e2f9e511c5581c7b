// The program's context: the window layer, the play field's state record, the joystick module,
// the sound module's buffer and the three screens. One Game lives for the whole run.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/screen_elements.hpp"
#include "game/state.hpp"
#include "input/joystick.hpp"
#include "input/keys.hpp"
#include "platform/platform.hpp"
#include "platform/screen.hpp"
#include "sound/wave.hpp"

namespace drownlight {

// The index of the element of that name in a design; stops the program with the screen's and
// the element's names when it is missing, which can only be a fault of the element lists.
int ElementIndex(const Screen& design, const std::string& name);

// Element indices of a screen, looked up once by name from its design state at the first use.
template <typename Ids, void (*Design)(Screen&)>
const Ids& ScreenIds() {
    static const Ids ids = [] {
        Screen design;
        Design(design);
        return Ids(design);
    }();
    return ids;
}

// A named element's place in a list of drownlight-sim's dump, and its index on its screen.
struct DumpedElement {
    std::string_view name;
    int index;
};

// Rows of a list in the order of their dump places, each place 0 to N-1 used once; a gap or a
// place used twice fails to build.
template <std::size_t N>
constexpr std::array<DumpedElement, N> InDumpOrder(const std::array<DumpedElement, N>& rows,
                                                   const std::array<int, N>& places) {
    std::array<DumpedElement, N> ordered{};
    std::array<bool, N> taken{};
    for (std::size_t i = 0; i < N; ++i) {
        const auto place = static_cast<std::size_t>(places[i]);
        if (place >= N || taken[place]) throw "a dump place is out of range or used twice";
        taken[place] = true;
        ordered[place] = rows[i];
    }
    return ordered;
}

// ---- The play field, PlayFld. Its design is built from its list row by row, so an element's
// index is its row's place in the list, known when the program is built.
void PlayFieldDesign(Screen& screen);
namespace playfld {
// clang-format off
#define DROWNLIGHT_SLOT(name, ...) name,
#define DROWNLIGHT_SLOTS(name, first, last, ...) name##_##first, name##_##first##_last = name##_##first + (last) - (first),
enum Slot : int {
    DROWNLIGHT_PLAYFLD_ELEMENTS(DROWNLIGHT_SLOT, DROWNLIGHT_SLOTS, DROWNLIGHT_SLOT, DROWNLIGHT_SLOT, DROWNLIGHT_SLOT)
    Count
};
#undef DROWNLIGHT_SLOT
#undef DROWNLIGHT_SLOTS

// The runs of the sprite arrays, and each array's indices by element number: a number missing
// from the list or listed twice fails to build.
struct Run {
    std::string_view name;
    int first, last, slot;
};
#define DROWNLIGHT_NONE(...)
#define DROWNLIGHT_RUN(name, first, last, ...) Run{#name, first, last, name##_##first},
inline constexpr Run kRuns[] = {
    DROWNLIGHT_PLAYFLD_ELEMENTS(DROWNLIGHT_NONE, DROWNLIGHT_RUN, DROWNLIGHT_NONE, DROWNLIGHT_NONE, DROWNLIGHT_NONE)
};
#undef DROWNLIGHT_RUN

#define DROWNLIGHT_TEXT(name, place, ...) DumpedElement{#name, name},
#define DROWNLIGHT_PLACE(name, place, ...) place,
inline constexpr std::array kLabelRows{
    DROWNLIGHT_PLAYFLD_ELEMENTS(DROWNLIGHT_NONE, DROWNLIGHT_NONE, DROWNLIGHT_TEXT, DROWNLIGHT_TEXT, DROWNLIGHT_NONE)
};
inline constexpr std::array<int, kLabelRows.size()> kLabelPlaces{
    DROWNLIGHT_PLAYFLD_ELEMENTS(DROWNLIGHT_NONE, DROWNLIGHT_NONE, DROWNLIGHT_PLACE, DROWNLIGHT_PLACE, DROWNLIGHT_NONE)
};
#undef DROWNLIGHT_TEXT
#undef DROWNLIGHT_PLACE
// clang-format on

template <std::size_t N>
constexpr std::array<int, N> Indices(std::string_view name) {
    std::array<int, N> indices{};
    indices.fill(-1);
    for (const Run& run : kRuns) {
        if (run.name != name) continue;
        for (int i = run.first; i <= run.last; ++i) {
            if (i < 0 || static_cast<std::size_t>(i) >= N ||
                indices[static_cast<std::size_t>(i)] >= 0)
                throw "an array element is out of range or listed twice";
            indices[static_cast<std::size_t>(i)] = run.slot + i - run.first;
        }
    }
    for (int index : indices)
        if (index < 0) throw "an array element is missing from the list";
    return indices;
}

inline constexpr int kMineCount = 13;   // Aster1 and Aster2
inline constexpr int kSpreadCount = 4;  // EMissl
inline constexpr auto kAster1 = Indices<kMineCount>("Aster1");
inline constexpr auto kAster2 = Indices<kMineCount>("Aster2");
inline constexpr auto kEMissl = Indices<kSpreadCount>("EMissl");

// The labels and messages in the order drownlight-sim's dump lists them.
inline constexpr auto kDumpedLabels = InDumpOrder(kLabelRows, kLabelPlaces);
}  // namespace playfld

struct PlayField : Screen {
    // clang-format off
#define DROWNLIGHT_ACCESSOR(name, ...) Element& name() { return at(playfld::name); }
    DROWNLIGHT_PLAYFLD_ELEMENTS(DROWNLIGHT_ACCESSOR, DROWNLIGHT_NONE, DROWNLIGHT_ACCESSOR, DROWNLIGHT_ACCESSOR, DROWNLIGHT_ACCESSOR)
#undef DROWNLIGHT_ACCESSOR
    // clang-format on
    Element& Aster1(int i) {
        return at(playfld::kAster1[static_cast<std::size_t>(i)]);
    }
    Element& Aster2(int i) {
        return at(playfld::kAster2[static_cast<std::size_t>(i)]);
    }
    Element& EMissl(int i) {
        return at(playfld::kEMissl[static_cast<std::size_t>(i)]);
    }
};

// ---- The options screen, Options. The keyboard legend before its named elements comes from
// tables in screens/options.cpp, so their indices are looked up by name at the first use.
void OptionsDesign(Screen& screen);
// clang-format off
#define DROWNLIGHT_FIELD(name, ...) int name = -1;
#define DROWNLIGHT_LOOKUP(name, ...) name = ElementIndex(design, #name);
#define DROWNLIGHT_ACCESSOR(name, ...) Element& name() { return at(ids().name); }
struct OptionsIds {
    explicit OptionsIds(const Screen& design) {
        DROWNLIGHT_OPTIONS_ELEMENTS(DROWNLIGHT_LOOKUP, DROWNLIGHT_LOOKUP, DROWNLIGHT_LOOKUP)
    }
    DROWNLIGHT_OPTIONS_ELEMENTS(DROWNLIGHT_FIELD, DROWNLIGHT_FIELD, DROWNLIGHT_FIELD)
};
struct OptionsScreen : Screen {
    static const OptionsIds& ids() { return ScreenIds<OptionsIds, OptionsDesign>(); }
    DROWNLIGHT_OPTIONS_ELEMENTS(DROWNLIGHT_ACCESSOR, DROWNLIGHT_ACCESSOR, DROWNLIGHT_ACCESSOR)
};

// ---- The title screen, UnivTS.
void TitleDesign(Screen& screen);
struct TitleIds {
    explicit TitleIds(const Screen& design) { DROWNLIGHT_TITLE_ELEMENTS(DROWNLIGHT_LOOKUP) }
    DROWNLIGHT_TITLE_ELEMENTS(DROWNLIGHT_FIELD)
};
struct TitleScreen : Screen {
    static const TitleIds& ids() { return ScreenIds<TitleIds, TitleDesign>(); }
    DROWNLIGHT_TITLE_ELEMENTS(DROWNLIGHT_ACCESSOR)
};
#undef DROWNLIGHT_FIELD
#undef DROWNLIGHT_LOOKUP
#undef DROWNLIGHT_ACCESSOR

// The options screen's check boxes in the order drownlight-sim's dump lists them; each index is
// looked up at the first use, like the screen's own.
#define DROWNLIGHT_BOX(name, place, ...) place,
#define DROWNLIGHT_NAME(name, place, ...) DumpedElement{#name, 0},
namespace options_list {
inline constexpr std::array kBoxRows{DROWNLIGHT_OPTIONS_ELEMENTS(DROWNLIGHT_NAME, DROWNLIGHT_NONE, DROWNLIGHT_NONE)};
inline constexpr std::array<int, kBoxRows.size()> kBoxPlaces{DROWNLIGHT_OPTIONS_ELEMENTS(DROWNLIGHT_BOX, DROWNLIGHT_NONE, DROWNLIGHT_NONE)};
inline constexpr auto kDumpedBoxes = InDumpOrder(kBoxRows, kBoxPlaces);
}  // namespace options_list
#undef DROWNLIGHT_BOX
#undef DROWNLIGHT_NAME
#undef DROWNLIGHT_NONE
// clang-format on

struct Game {
    explicit Game(Platform& platform);

    Platform& platform;
    State state;
    JoystickState joystick;            // the joystick module's variables
    WaveModule wave;                   // the sound module's buffer
    KeyboardRepeat keyRepeat;          // the play field's key repeat as last accepted
    std::string WorkingDir;            // the folder of the settings file
    bool ended = false;                // the program has ended
    bool optionsStartRunning = false;  // the options screen's Start is running
    bool unsavedChoicesTold = false;   // the player was told Start could not save
    // Where the player asked the settings to live (the command line); empty: the working
    // directory.
    std::string settingsDir;

    // Each accessor loads its screen, hidden, in its design state, running its load handler,
    // when it is not loaded: any use of an unloaded screen loads it.
    PlayField& PlayFld();
    OptionsScreen& Options();
    TitleScreen& UnivTS();

    // The screens as they are, loaded or not, for code that must not load them (drawing,
    // scenario printing).
    PlayField playFld;
    OptionsScreen options;
    TitleScreen univTS;

    void Show(Screen& screen);  // loads it if needed, then makes it visible
    void Hide(Screen& screen);
    // Destroys its window and stops its timer. Its elements are kept (a reference to one never
    // dangles) but count as absent until the next use loads the screen in its design state.
    void Unload(Screen& screen);
    void PumpEvents() { platform.PumpEvents(); }

    // Check box values set from code raise the click handler when the value changes.
    void SetValue(Element& checkBox, int value);
};

// ---- The play options, read from the options screen's check boxes at each use: reading one of
// an unloaded options screen loads it, as any use does. There is no other copy of them.
//
// Quirk: a check box holding neither 0 nor 1.
// During play a box counts as on above 0. The options screen's own Start, the settings file and
// the placement rule take a box as checked only at 1 (Checked): a box holds 0 or 1 unless a
// scenario sets another value.
inline bool Checked(const Element& checkBox) {
    return checkBox.Value == 1;
}
bool CheatMode(Game& game);       // Check1: more lives and a bigger battery
bool TransportMode(Game& game);   // Hyperspc: the countermeasure moves the sub instead
bool FiringStopsSub(Game& game);  // Check3: firing (and a joystick shield button) stops the sub
bool LongCoasting(Game& game);    // Check4, checked: the sub's coasting dies away slower
bool AtDesktopTop(Game& game);    // Check5, checked: screens are placed at the desktop's top

// What cheat mode changes, one row per mode.
struct ModeLimits {
    std::int32_t lives;        // at Start
    std::int16_t fullBattery;  // at Start, at every level and after every loss
    std::int16_t bonusBelow;   // a treasure adds to a battery below this ...
    std::int16_t bonus;        // ... this many volleys
    const char* caption;       // the play field's PlayMode label
};
// clang-format off
inline constexpr ModeLimits kArcadeLimits{ 5,  99,  80, 20, "ARCADE Mode"};  // Check1 clear
inline constexpr ModeLimits kCheatLimits {10, 200, 171, 30, "CHEAT Mode"};   // Check1 on
// clang-format on
inline const ModeLimits& Limits(bool cheat) {
    return cheat ? kCheatLimits : kArcadeLimits;
}

// ---- What the screens (screens/) give the layers below them, declared here so that includes
// point one way: the title and options screens' designs above, and the settings read.

// Reads CFG.INI from the current directory into the options screen's check boxes and sets the
// play field's PShValMax, Mult and TDel. With Cknt 1 a file that cannot be read is reported.
void LoadInVariables(Game& game, std::int16_t Cknt);

// Loading a screen that is not loaded: design state, a hidden window, then its load handler. The
// screen counts as loaded before the handler runs, so the handler's own uses of it do not load it
// again. Each screen's accessor calls it; the title and options screens' are in screens/.
void LoadScreen(Game& game, Screen& screen, void (*design)(Screen&), void (*formLoad)(Game&));

// A check box clicked by the player: 0 becomes 1, anything else 0, and the handler runs.
void ClickCheckBox(Game& game, Element& checkBox);

// The plain decimal text that labels show.
std::string Decimal(long long value);

}  // namespace drownlight
