// The named elements of the three screens, one list per screen and one row per element. Each
// list is the only place an element is named: the screen's design, its stacking order, the
// accessors in game/game.hpp and the names drownlight-sim prints all come from it. A name written
// twice fails to build (two enumerators of one name); a name the design lacks stops the program
// at its first use with the screen's and the element's names (ElementIndex).
//
// The lists are X-macros: a list takes one macro per kind of row and calls it once per row.
// Colours, pictures and handlers are named, not written out, because a brace's comma would split
// a macro argument: colours by their names in game/palette.hpp, pictures and handlers by names
// defined where the design is built.
#pragma once

// clang-format off

// The play field, back to front: the first row lies beneath everything, the last on top.
//   SPRITE (name, left, top, picture)
//   SPRITES(name, first, last, left, top of index 0, top step per index, picture, visible):
//           the sprites name(first) to name(last) of an array, one above the other
//   LABEL  (name, dump place, caption, left, top, width, height, colour, points, bold, italic,
//           alignment, visible)
//   MESSAGE(name, dump place, caption, left, width, height, colour, back colour, border, points,
//           italic): opaque, hidden, narrow at design; widened and placed when shown
//   SHAPE  (name, the call that makes it)
// The dump place orders the labels and messages in drownlight-sim's dump (0 first).
#define DROWNLIGHT_PLAYFLD_ELEMENTS(SPRITE, SPRITES, LABEL, MESSAGE, SHAPE)                                                         \
    SPRITE (Ship,          3600, 2400, SubAtRest)                                                                /* the sub      */ \
    LABEL  (LScore,        0, "Score 1-UP: ",         120,    0, 1335, 255, kLavender,   11.25, 1, 0, Left,   1) /* captions */     \
    LABEL  (LTopScore,     2, "Hi Score:",           1680,    0, 1095, 255, kLavender,   11.25, 1, 0, Left,   1)                    \
    SPRITE (EShip,         1800, 4920, Hunter)                                                                   /* the hunter   */ \
    LABEL  (LLives,        6, "Lives:",              4200,    0,  615, 255, kCream,      11.25, 1, 0, Left,   1)                    \
    LABEL  (LTerraWatts1, 13, "Treasures Collected:", 600, 5380, 1935, 225, kOrchid,     11.25, 0, 0, Right,  1)                    \
    LABEL  (LTerraWatts2, 15, "Out Of:",             3120, 5380,  855, 255, kPaleOrchid, 11.25, 0, 0, Right,  1)                    \
    LABEL  (LZone,         4, "Level",               3120,    0,  615, 255, kLavender,   11.25, 1, 0, Left,   1)                    \
    SPRITES(Aster1,        0,  9, 120, 3840, -240, Mine, 1)                                                      /* mines 0-9    */ \
    SHAPE  (TWatt,         TreasureShape(240, 4440))                                                             /* the treasure */ \
    SPRITES(EMissl,        0,  0, 120, 4680,  240, HunterTorpedo, 1)                                             /* spread 0     */ \
    SHAPE  (PShield,       ShieldShape())                                                                        /* the shield   */ \
    LABEL  (LShields,      8, "Shields",             5280,    0, 1095, 255, kCream,      11.25, 1, 0, Left,   1)                    \
    LABEL  (ScoreLbl,      1, "0",                    120,  240,  975, 255, kPaleGrey,   11.25, 1, 0, Left,   1) /* values */       \
    LABEL  (TopScoreLbl,   3, "0",                   1680,  240,  855, 255, kPaleGrey,   11.25, 1, 0, Left,   1)                    \
    LABEL  (ZoneLbl,       5, "0",                   3120,  240,  495, 255, kPaleGrey,   11.25, 1, 0, Left,   1)                    \
    LABEL  (LivesLbl,      7, "0",                   4200,  240,  495, 255, kMint,       11.25, 1, 0, Left,   1)                    \
    LABEL  (ShieldsLbl,    9, "0",                   5280,  240,  495, 255, kMint,       11.25, 1, 0, Left,   1)                    \
    LABEL  (ModusLbl,     14, "0",                   2640, 5325,  375, 255, kIceCyan,    14.25, 1, 0, Center, 1) /* got */          \
    SPRITES(Aster1,       10, 12, 120, 3840, -240, Mine, 1)                                                      /* mines 10-12  */ \
    SPRITES(EMissl,        1,  2, 120, 4680,  240, HunterTorpedo, 1)                                             /* spread 1-2   */ \
    MESSAGE(Gover,        19, "GAME  OVER",               600, 375, 750, kRed,     kNavy,    0, 27.75, 1)                           \
    LABEL  (PauseTL,      12, "P A U S E D",         6240,  600, 1335, 255, kLightCyan,  9.75, 1, 1, Center, 0)  /* paused */       \
    LABEL  (ModNLbl,      16, "0",                   4080, 5325,  375, 255, kLemon,      14.25, 1, 0, Center, 1) /* needed */       \
    MESSAGE(NextLbl,      20, "All Treasures Collected!", 1000, 375, 735, kBlack,   kMint,    1, 27.75, 0)                          \
    MESSAGE(YouWin,       21, "Mission Complete!",        1560, 255, 735, kPurple,  kLemon,   1, 26.25, 0)                          \
    SPRITE (PF1WB,         3120, 2400, PlayerTorpedo)                                                            /* west torpedo */ \
    SPRITE (PF2EB,         4080, 2400, PlayerTorpedo)                                                            /* east torpedo */ \
    SPRITE (PF3NB,         3600, 1920, PlayerTorpedo)                                                            /* north        */ \
    SPRITE (PF4SB,         3600, 2880, PlayerTorpedo)                                                            /* south        */ \
    SPRITES(Aster2,        0, 12, 480, 3840, -240, ExplodingMine, 0)                                             /* bursts 0-12  */ \
    LABEL  (Label3,       10, "Battery:",            6480,    0,  975, 255, kCream,      11.25, 1, 0, Left,   1)                    \
    LABEL  (WeapLbl,      11, "0",                   6480,  240,  495, 255, kMint,       11.25, 1, 0, Left,   1) /* battery */      \
    SPRITES(EMissl,        3,  3, 120, 4680,  240, HunterTorpedo, 1)                                             /* spread 3     */ \
    LABEL  (Label1,       17, "Needed",              4560, 5380,  855, 255, kPaleOrchid, 11.25, 0, 0, Left,   1)                    \
    LABEL  (PlayMode,     18, "Mode",                5640, 5385, 1455, 255, kCyan,       9.75, 0, 1, Center, 1)  /* on top */

// The options screen's check boxes, Start and the alert bar; they lie in front of the keyboard
// legend (whose names are only read by drownlight-sim, through the design), in this order.
//   CHECK (name, dump place, caption, left, top, width, height, colour, back colour, click)
//   BUTTON(name, caption, left, top, width, height, click, role): the role says which key presses
//          it (Default: Enter; Cancel: Escape)
//   ALERT (name)
#define DROWNLIGHT_OPTIONS_ELEMENTS(CHECK, BUTTON, ALERT)                                                                                                 \
    CHECK (Frame3,   2, "x3", 360, 4200, 495, 195, kLightCyan, kDarkGreen,  Frame3_Click)                                                /* faster x3  */ \
    CHECK (Frame2,   1, "x2", 360, 4440, 495, 195, kLightCyan, kDarkGreen,  Frame2_Click)                                                /* faster x2  */ \
    CHECK (DefSpeed, 0, "x0", 3480, 4175, 495, 195, kLightCyan, kOlive,      DefSpeed_Click)                                             /* default    */ \
    CHECK (Slow3,    4, "x3", 4680, 4200, 495, 195, kLightCyan, kMaroon,     Slow3_Click)                                                /* slower x3  */ \
    CHECK (Slow2,    3, "x2", 4680, 4440, 495, 195, kLightCyan, kMaroon,     Slow2_Click)                                                /* slower x2  */ \
    CHECK (Check1,   5, "Extended Life and Battery Levels  (CHEAT Mode)",       2880, 4970, 4335, 255, kBlack,     kGrey,       nullptr) /* cheat     */  \
    CHECK (Hyperspc, 6, "'Transport' Countermeasure  (Replaces Shields)",       2880, 5210, 4335, 255, kBlack,     kOrange,     nullptr) /* transport */  \
    CHECK (Check3,   7, "When Firing Torpedos, Stop Your Sub's Coasting",       2880, 5460, 4335, 255, kBlack,     kGrey,       nullptr) /* stop      */  \
    CHECK (Check4,   8, "Extend 'Coasting' Duration Of Your Sub",               2880, 5700, 4335, 255, kBlack,     kOrange,     nullptr) /* coast     */  \
    CHECK (Check5,   9, "Disable Vertical Centering  (Game Restart Required)", 2880, 5980, 4335, 255, kBlack,     kPeriwinkle, nullptr)  /* top       */  \
    BUTTON(OKBtn,       ">> Start <<", 240, 5100, 1575, 375, OKBtn_Click, Default)                                                       /* Start     */  \
    ALERT (GReady)                                                                                                                       /* "ALERT!"  */

// The title screen's two buttons, in front of its pictures and legend, in this order.
//   BUTTON(name, caption, left, top, width, height, click, coin pointer over it, role)
#define DROWNLIGHT_TITLE_ELEMENTS(BUTTON)                                          \
    BUTTON(Begin, ">>  Start  <<", 2223, 4257, 1815, 358, Begin_Click, 1, Default) \
    BUTTON(Quit,  "x",             5520, 4200,  375, 255, Quit_Click,  0, Cancel)

// clang-format on
