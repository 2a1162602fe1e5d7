// The reader of replay scripts: plain text, one command a line, that plays the game
// by itself for tests (ReplayDriver runs the commands). "#" starts a comment; words
// are separated by blanks; a word with blanks is written in double quotes. A TIME is
// a whole number of frames, or seconds with an "s" after the number ("11s",
// "0.5s"), counted at 60 frames a second, the engine's fixed-frame rate. KEY is a
// virtual-key number (decimal or 0x hexadecimal, 1 to 255) or a key name of the
// input manager's table, with or without its "KEYBOARD_" prefix ("SPACEBAR",
// "KEYBOARD_F1", "MOUSE_LEFT"). A living object is one in the running scene, not
// removed, whose "PrimativeEnemy" (if it has one) is not dead.
//
//   press KEY...                 keys go down and stay down
//   release KEY...               keys go up
//   tap KEY [TIME]               press, TIME (default 2 frames), release
//   wait TIME                    let TIME pass
//   scene NAME [TIME]            until the running scene is NAME (default 30 s), else fail
//   shot NAME                    save the next frame as NAME.png
//   sheet NAME VALUE [TOL]       application-data float NAME is VALUE (+- TOL, default 0.01)
//   position OBJECT X Y [TOL]    object OBJECT stands at X, Y (+- TOL, default 1)
//   damage OBJECT AMOUNT         send "TakeDamage" with the float AMOUNT to OBJECT
//   load NAME                    ask for NAME.qscene now, as a level exit does (to start a
//                                script at one level; the next "scene" waits for it)
//   set NAME VALUE               application-data float NAME becomes VALUE, saved (what an
//                                earlier level would have left, for a script started later)
//   seed N                       the game's random numbers restart from the whole number N
//                                (0 to 4294967295): every 15-bit draw, every fresh engine's
//                                seed and every random order of the behaviour trees is a
//                                fixed function of N from here on, so the run is the same
//   reach X [TIME]               until the hero ("CharacterController") has passed x = X in
//                                the direction from where it stands when the command starts
//                                (X greater: until x >= X; else until x <= X); fails after
//                                TIME (default 30 s) with the hero's position
//   reachy Y [TIME]              the same for the hero's y
//   fight NAME [TIME]            the hero fights the nearest living object named NAME with
//                                its own attacks until it is dead or gone: farther than a
//                                striking distance in x (150) it runs toward it on LEFT or
//                                RIGHT (letting go, or braking, early enough for its slide
//                                to end there); within it, it turns to face it and taps C
//                                at a steady pace (and SPACEBAR when the target is above
//                                its reach); the keys it uses are up when it ends. Fails
//                                after TIME (default 30 s) naming the target, its health
//                                and both positions, and at once if the scene changes
//   alive NAME COUNT             the number of living objects named NAME is COUNT
//   quit                         the script is done: the game quits
//   waitquit [TIME]              until the game quits by itself (default 30 s), else fail
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/ReplayCommand.h"
#include "runtime/InputManager.h"

namespace Quorvane {

class ReplayScript {
public:
    static constexpr uint32_t kFramesPerSecond = 60;
    static constexpr uint32_t kDefaultTapFrames = 2;
    static constexpr uint32_t kDefaultTimeoutFrames = 30 * kFramesPerSecond;
    static constexpr float kDefaultSheetTolerance = 0.01f;
    static constexpr float kDefaultPositionTolerance = 1.0f;

    // Reads a script's text; keys are named as in keyNames (the input manager's
    // table). Every line that cannot be read gives one error; the script is then
    // not valid, and its commands should not be run.
    static ReplayScript Parse(const std::string& text, const InputManager::KeyNameMap& keyNames);
    // The same from a file; an unreadable file gives one error.
    static ReplayScript Load(const std::string& path, const InputManager::KeyNameMap& keyNames);

    bool IsValid() const { return maErrors.empty(); }
    const std::vector<ReplayCommand>& GetCommands() const { return maCommands; }
    // "line N: what is wrong", one per bad line.
    const std::vector<std::string>& GetErrors() const { return maErrors; }

private:
    void ParseLine(uint32_t line, const std::string& text, const InputManager::KeyNameMap& keyNames);

    std::vector<ReplayCommand> maCommands;
    std::vector<std::string> maErrors;
};

} // namespace Quorvane
