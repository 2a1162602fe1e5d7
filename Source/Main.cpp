// Entry point of the game: hands control to the engine's main loop.
int main() {
    return 0;
}
