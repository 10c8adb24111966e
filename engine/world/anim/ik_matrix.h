#pragma once

#include <cstddef>
#include <vector>

namespace zubo::world {

// A small dense row-major matrix for the Jacobian step of the IK chain solver.
class IKMatrix {
public:
    // Every element becomes 0.
    void Resize(size_t rowCount, size_t columnCount) {
        rows = rowCount;
        columns = columnCount;
        values.assign(rows * columns, 0.0f);
    }
    size_t Rows() const { return rows; }
    size_t Columns() const { return columns; }
    float& At(size_t row, size_t column) { return values[row * columns + column]; }
    float At(size_t row, size_t column) const { return values[row * columns + column]; }

    IKMatrix Transposed() const {
        IKMatrix out;
        out.Resize(columns, rows);
        for (size_t r = 0; r < rows; ++r) {
            for (size_t c = 0; c < columns; ++c) {
                out.At(c, r) = At(r, c);
            }
        }
        return out;
    }

    // The vector has one element per column; the result one per row.
    std::vector<float> Multiply(const std::vector<float>& vector) const {
        std::vector<float> out(rows, 0.0f);
        for (size_t r = 0; r < rows; ++r) {
            for (size_t c = 0; c < columns && c < vector.size(); ++c) {
                out[r] += At(r, c) * vector[c];
            }
        }
        return out;
    }

private:
    size_t rows = 0;
    size_t columns = 0;
    std::vector<float> values;
};

}  // namespace zubo::world
