/*
 * Replays a board's stored solution on the loaded level through screen taps, stepping the engine
 * between them, and requires a victory at the end.
 */
#include "support/BoardPlay.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "board/BoardReplay.h"
#include "board/Level.h"
#include "board/LevelManager.h"
#include "engine/core/Application.h"

// A file that cannot be opened yields an empty string, with no error raised.
std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ReadBoardSolution(const std::string& boardName) {
    return ReadWholeFile(std::filesystem::path(PLANKORA_TEST_ASSETS) / "levels" / "solutions" / boardName);
}

// Assertions here return from this function only, so a caller carries on unless it checks for
// fatal failures. Taps left over after victory are skipped.
void PlayBoardSolution(int framesPerTap) {
    ASSERT_TRUE(Level::Instance);
    const std::string name = Level::Instance->boardName;
    std::string error;
    auto taps = BoardReplay::ParseTaps(ReadBoardSolution(name), error);
    ASSERT_TRUE(taps) << error;
    for (const auto& tap : *taps) {
        ASSERT_TRUE(BoardReplay::TapOnScreen(tap)) << name << " has no hole " << tap.hole.value_or(-1);
        for (int i = 0; i < framesPerTap; ++i) engine::Application::Step(1.0f / 60.0f);
        if (LevelManager::instance->isVictory) break;
    }
    ASSERT_TRUE(LevelManager::instance->isVictory) << name;
}
