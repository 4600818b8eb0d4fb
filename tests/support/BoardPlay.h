#pragma once

#include <filesystem>
#include <string>

// The whole content of a file, empty when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path);

// The recorded solution of a shipped board, as text.
std::string ReadBoardSolution(const std::string& boardName);

// Plays the recorded solution of the board on screen: one pointer press and release per hole, then
// `framesPerTap` frames of 1/60 s so the move settles; stops at the win. Fails when the board is not won.
void PlayBoardSolution(int framesPerTap);
