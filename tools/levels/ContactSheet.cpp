/*
 * Loads the boards one after another into a single game session, draws each with its label into an
 * offscreen frame, and averages the visible part down into that board's cell of one pixel buffer.
 * The finished buffer becomes a texture, is drawn over a target of the sheet's size and saved as a
 * PNG. The first failure sets the error text and returns before anything is written.
 */
#include "tools/levels/ContactSheet.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "tools/levels/GameSession.h"

namespace levels {

namespace {

// The part of the game's view a cell shows, in world units: the board and a little below it.
constexpr float VIEW_TOP = 13.5f;
// The view is 18 by 26 units and a cell 216 by 312 pixels, both 12 pixels to the unit. Changing
// one without the other stretches the boards.
constexpr float VIEW_BOTTOM = -12.5f;
constexpr float VIEW_HALF_WIDTH = 9.0f;

// Box filter over the half-open pixel range, one sum per colour channel. 0xFF0000FF and 0x0000FFFF
// average to 0x7F007FFF; an empty range gives opaque black.
uint32_t Average(const engine::OffscreenTarget& frame, int x0, int y0, int x1, int y1) {
    uint32_t r = 0, g = 0, b = 0, n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            uint32_t p = frame.PixelAt(x, y);
            r += (p >> 24) & 255u;
            g += (p >> 16) & 255u;
            b += (p >> 8) & 255u;
            ++n;
        }
    if (n == 0) return 0x000000FFu;
    return ((r / n) << 24) | ((g / n) << 16) | ((b / n) << 8) | 0xFFu;
}

}  // namespace

bool ContactSheet::Write(const std::vector<Entry>& entries, int columns, const std::string& pngPath,
                         const std::string& dataDir, std::string& error) {
    // At least one column, since the count is a divisor below.
    columns = std::max(1, columns);
    // Rounded up: 7 entries in 3 columns take 3 rows. No entries still give a sheet one row high.
    int rows = (static_cast<int>(entries.size()) + columns - 1) / columns;
    int width = columns * CELL_WIDTH, height = std::max(1, rows) * CELL_HEIGHT;
    std::vector<uint32_t> sheet(static_cast<size_t>(width) * static_cast<size_t>(height), 0x2E3440FFu);
    {
        // The session lives until the PNG is saved, because its destructor stops the engine that
        // the texture and the targets need.
        GameSession game(dataDir);
        if (!game.ok()) {
            error = "the engine did not start";
            return false;
        }
        for (size_t i = 0; i < entries.size(); ++i) {
            if (!game.Load(entries[i].board)) {
                error = entries[i].board.name + ": the game did not load it";
                return false;
            }
            engine::GameObject* label = engine::GameObject::Create("SheetLabel");
            label->transform()->SetPosition({0, VIEW_TOP - 1.2f, 0});
            auto* text = label->AddComponent<engine::TextMesh>();
            text->text = entries[i].label;
            text->characterSize = 1.5f;
            text->sortingOrder = 100;
            // Lets the game run with the new label in the scene before the frame is built.
            game.Step(2);
            engine::Camera* camera = engine::Camera::main();
            if (!camera) {
                error = "the game scene has no camera";
                return false;
            }
            // The frame has the screen's size, so the camera's screen points can be used as pixel
            // positions in it.
            engine::OffscreenTarget frame(engine::Renderer::screenWidth(), engine::Renderer::screenHeight());
            if (!frame.ok()) {
                error = "the offscreen renderer failed";
                return false;
            }
            frame.Draw(engine::Renderer::BuildFrame(), engine::Renderer::clearColor());
            engine::Vector3 topLeft = camera->WorldToScreenPoint({-VIEW_HALF_WIDTH, VIEW_TOP, 0});
            engine::Vector3 bottomRight = camera->WorldToScreenPoint({VIEW_HALF_WIDTH, VIEW_BOTTOM, 0});
            float left = topLeft.x, right = bottomRight.x, top = topLeft.y, bottom = bottomRight.y;
            int cx = static_cast<int>(i) % columns, cy = static_cast<int>(i) / columns;
            for (int y = 0; y < CELL_HEIGHT; ++y)
                for (int x = 0; x < CELL_WIDTH; ++x) {
                    // Cell pixel x covers the source span from fx0 to fx1, and the next pixel
                    // starts where this one ends. With left 100 and right 532, pixel 0 covers 100
                    // to 102.
                    float fx0 = left + (right - left) * static_cast<float>(x) / CELL_WIDTH;
                    float fx1 = left + (right - left) * static_cast<float>(x + 1) / CELL_WIDTH;
                    float fy0 = top + (bottom - top) * static_cast<float>(y) / CELL_HEIGHT;
                    float fy1 = top + (bottom - top) * static_cast<float>(y + 1) / CELL_HEIGHT;
                    // Each span is at least one source pixel wide and high, even when the frame is
                    // smaller than the cell; otherwise Average would get an empty range.
                    uint32_t p = Average(frame, static_cast<int>(fx0), static_cast<int>(fy0), std::max(static_cast<int>(fx0) + 1, static_cast<int>(fx1)),
                                         std::max(static_cast<int>(fy0) + 1, static_cast<int>(fy1)));
                    // Row-major position in the whole sheet. Entry 4 of 3 columns has cx 1 and cy
                    // 1, so its first pixel is 312 * 648 + 216.
                    size_t at = static_cast<size_t>(cy * CELL_HEIGHT + y) * static_cast<size_t>(width) + static_cast<size_t>(cx * CELL_WIDTH + x);
                    // A dark seam between cells.
                    sheet[at] = (x == 0 || y == 0) ? 0x1B1F27FFu : p;
                }
        }
        engine::OffscreenTarget out(width, height);
        if (!out.ok()) {
            error = "the offscreen renderer failed for the sheet";
            return false;
        }
        // The buffer is moved into the call, so `sheet` must not be read after this.
        engine::TextureId texture = engine::Textures::Create("contact-sheet", width, height, std::move(sheet));
        engine::DrawList list;
        list.AddQuad(texture, engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), engine::Color::white(),
                     engine::Rect(0, 0, 1, 1), engine::BlendMode::Opaque);
        out.Draw(list, engine::Color(0, 0, 0, 1));
        if (!out.SavePng(pngPath)) {
            error = "cannot write " + pngPath;
            return false;
        }
    }
    return true;
}

}  // namespace levels
