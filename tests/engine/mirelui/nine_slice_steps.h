#pragma once

#include <string>
#include <vector>

namespace zubo::mirelui {

// The steps of tests/fixtures/mirel2d/compose_ui_scene.py for frame9.png of the UI pictures (30 x 24,
// cut at x 8 and 22 and y 6 and 18 from its top) nine-sliced over the rectangle at (x, y) of the
// given size: each piece the bilinear stretch of its part of the picture.
inline std::vector<std::string> NineSlicePieces(const std::string& picture, int x, int y, int width, int height) {
    const int columns[3][2] = {{0, 8}, {8, 14}, {22, 8}};
    const int rows[3][2] = {{18, 6}, {6, 12}, {0, 6}};  // the node's bottom, middle and top rows
    const int xs[4] = {x, x + 8, x + width - 8, x + width};
    const int ys[4] = {y, y + 6, y + height - 6, y + height};
    std::vector<std::string> pieces;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            pieces.push_back("stretch," + picture + "," + std::to_string(xs[column]) + "," + std::to_string(ys[row]) +
                             "," + std::to_string(xs[column + 1]) + "," + std::to_string(ys[row + 1]) + "," +
                             std::to_string(columns[column][0]) + "," + std::to_string(rows[row][0]) + "," +
                             std::to_string(columns[column][1]) + "," + std::to_string(rows[row][1]));
        }
    }
    return pieces;
}

}  // namespace zubo::mirelui
