// Entry point of the game: hands control to the engine's main loop. No command
// line is read.
#include "runtime/EngineCore.h"

int main() {
    Quorvane::EngineCore::GetInstance()->ExecuteGame();
    return 0;
}
