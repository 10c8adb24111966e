/*
 * Computes the sky's light for one view direction and packs a colour into 32 bits. SkyInscatter
 * places the camera, has Lookup turn height and angles into table coordinates that Trilinear
 * samples, then weights the result by the Rayleigh and Mie phase functions. EncodeSkyColor tints
 * and packs such a colour. No state is kept between calls.
 */
#include "engine/render/sky/sky_scattering.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/sky/inscatter_table.h"

namespace zubo::render {
namespace {

constexpr double kGround = 6360.0;
constexpr double kTop = 6420.0;
// In kilometres, 9.8 m above the ground. At camera height 0 this keeps rho in Lookup above zero,
// which ground rays divide by.
constexpr double kCameraBase = 6360.0098;
using Sample = std::array<double, 4>;

// Linear filtering with clamped edges, as a sampler of the 3D table does it.
Sample Trilinear(const InscatterTable& table, double u, double v, double w) {
    // The first axis holds two parameters: resNu slices side by side, each resMuS texels wide.
    const uint32_t size[3] = {table.GetResMuS() * table.GetResNu(), table.GetResMu(), table.GetResR()};
    const double coords[3] = {u, v, w};
    int32_t low[3];
    int32_t high[3];
    double frac[3];
    for (int axis = 0; axis < 3; ++axis) {
        // Texel centres lie at halves: with 4 texels, 0.5 gives 1.5, an even mix of texels 1 and
        // 2. Coordinate 0 gives -0.5, where both neighbours clamp to texel 0.
        const double texel = coords[axis] * size[axis] - 0.5;
        const double base = std::floor(texel);
        frac[axis] = texel - base;
        const auto last = static_cast<int32_t>(size[axis]) - 1;
        low[axis] = std::clamp(static_cast<int32_t>(base), 0, last);
        high[axis] = std::clamp(static_cast<int32_t>(base) + 1, 0, last);
    }
    Sample out{};
    for (int corner = 0; corner < 8; ++corner) {
        double weight = 1.0;
        uint32_t at[3];
        for (int axis = 0; axis < 3; ++axis) {
            // Each bit of corner picks the low or high neighbour on one axis: corner 5 is high on
            // axes 0 and 2, low on 1.
            const bool upper = (corner >> axis) & 1;
            weight *= upper ? frac[axis] : 1.0 - frac[axis];
            at[axis] = static_cast<uint32_t>(upper ? high[axis] : low[axis]);
        }
        const std::array<float, 4> texel = table.Texel(at[0], at[1], at[2]);
        for (int c = 0; c < 4; ++c) {
            out[c] += weight * texel[c];
        }
    }
    return out;
}

Sample Lookup(const InscatterTable& table, double r, double mu, double muS, double nu) {
    const double resR = table.GetResR();
    const double resMu = table.GetResMu();
    const double resMuS = table.GetResMuS();
    const double resNu = table.GetResNu();
    // h is the distance to the horizon from the top of the atmosphere and rho the same from r, so
    // rho / h runs from 0 at the ground to 1 at the top.
    const double h = std::sqrt(kTop * kTop - kGround * kGround);
    const double rho = std::sqrt(std::max(r * r - kGround * kGround, 0.0));
    const double rmu = r * mu;
    // Positive when the ray's line cuts the ground sphere. The sign of rmu is needed too, as an
    // upward ray's line can cut it behind the camera.
    const double delta = rmu * rmu - r * r + kGround * kGround;
    // Rays that meet the ground use the lower half of the mu axis.
    const bool ground = rmu < 0.0 && delta > 0.0;
    const double cx = ground ? 1.0 : -1.0;
    const double cy = ground ? 0.0 : h * h;
    const double cz = ground ? 0.0 : h;
    const double cw = ground ? 0.5 - 0.5 / resMu : 0.5 + 0.5 / resMu;
    const double uR = 0.5 / resR + rho / h * (1.0 - 1.0 / resR);
    // Ground rays stay within 0.5 / resMu to 0.5 - 0.5 / resMu and sky rays within 0.5 + 0.5 /
    // resMu to 1 - 0.5 / resMu. With resMu 128 the halves end at 0.4961 and start at 0.5039, both
    // texel centres, so filtering does not mix them at the horizon.
    const double uMu = cw + (rmu * cx + std::sqrt(std::max(delta + cy, 0.0))) / (rho + cz) * (0.5 - 1.0 / resMu);
    // A sun at the zenith gives (1.26 + 0.74) * 0.5 = 1, the last texel centre; the -0.1975 floor
    // gives nearly 0, the first.
    const double uMuS = 0.5 / resMuS + (std::atan(std::max(muS, -0.1975) * std::tan(1.26 * 1.1)) / 1.1 + 0.74) * 0.5 *
                                           (1.0 - 1.0 / resMuS);
    // Neighbouring nu slices are blended by hand, since the sampler sees them as one axis. With
    // resNu 8, nu 0 gives 3.5: half of slice 3 and half of slice 4.
    double along = (nu + 1.0) / 2.0 * (resNu - 1.0);
    const double slice = std::floor(along);
    along -= slice;
    const Sample a = Trilinear(table, (slice + uMuS) / resNu, uMu, uR);
    const Sample b = Trilinear(table, (slice + uMuS + 1.0) / resNu, uMu, uR);
    Sample out{};
    for (int c = 0; c < 4; ++c) {
        out[c] = a[c] * (1.0 - along) + b[c] * along;
    }
    return out;
}

double SmoothStep(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

std::array<double, 3> Normalized(const std::array<float, 3>& v) {
    const double length = std::sqrt(double{v[0]} * v[0] + double{v[1]} * v[1] + double{v[2]} * v[2]);
    // A zero vector counts as straight up, which avoids dividing by zero.
    if (length <= 0.0) {
        return {0.0, 1.0, 0.0};
    }
    return {v[0] / length, v[1] / length, v[2] / length};
}

}  // namespace

std::array<float, 3> SkyInscatter(const InscatterTable& table, const std::array<float, 3>& viewIn,
                                  const std::array<float, 3>& sunIn, float cameraHeight) {
    const std::array<double, 3> view = Normalized(viewIn);
    if (!table.IsLoaded() || view[1] <= -0.1) {
        return {0.0f, 0.0f, 0.0f};
    }
    const std::array<double, 3> sun = Normalized(sunIn);
    double r = kCameraBase + cameraHeight;
    double mu = view[1];
    std::array<double, 3> position{0.0, r, 0.0};
    // A camera above the atmosphere looks from where its view enters it.
    const double enter = -r * mu - std::sqrt(r * r * (mu * mu - 1.0) + kTop * kTop);
    // Inside the atmosphere the nearer crossing is behind the camera, so enter is negative. From
    // above, a view that misses gives the root of a negative number, a NaN that fails this test,
    // and one pointing away gives a negative distance; both leave r above kTop and return black.
    if (enter > 0.0) {
        for (int i = 0; i < 3; ++i) {
            position[i] += enter * view[i];
        }
        mu = (r * mu + enter) / kTop;
        r = kTop;
    }
    if (r > kTop) {
        return {0.0f, 0.0f, 0.0f};
    }
    // Needs the position after the move above, as the sun's height is measured where the ray
    // enters.
    const double nu = view[0] * sun[0] + view[1] * sun[1] + view[2] * sun[2];
    const double muS = (position[0] * sun[0] + position[1] * sun[1] + position[2] * sun[2]) / r;
    Sample sample = Lookup(table, r, mu, muS, nu);
    for (double& value : sample) {
        value = std::max(value, 0.0);
    }
    // Fades the Mie part out as the sun sets: full from muS 0.02, half at 0.01, none from 0 down.
    sample[3] *= SmoothStep(0.0, 0.02, muS);
    const auto& params = table.GetParams();
    const double g = params[3];
    const double pi = std::numbers::pi;
    const double phaseR = 3.0 / (16.0 * pi) * (1.0 + nu * nu);
    const double phaseM =
        1.5 / (4.0 * pi) * (1.0 - g * g) * std::pow(1.0 + g * g - 2.0 * g * nu, -1.5) * (1.0 + nu * nu) / (2.0 + g * g);
    std::array<float, 3> out{};
    for (int c = 0; c < 3; ++c) {
        const double beta = params[4 + c];
        const double ratio = beta != 0.0 ? params[2] / beta : 0.0;
        // The table holds one Mie channel, so the others are rebuilt from the Rayleigh colour. The
        // floor on sample[0] keeps a dark sample from dividing by zero.
        const double mie = sample[c] * sample[3] / std::max(sample[0], 1e-4) * ratio;
        out[c] = static_cast<float>(std::max(sample[c] * phaseR + mie * phaseM, 0.0) * 100.0);
    }
    return out;
}

uint32_t EncodeSkyColor(const std::array<float, 3>& color, const std::array<float, 4>& tint) {
    const auto byte = [](double value) {
        // Table values past the half range come out infinite and may meet a zero weight.
        return std::isnan(value) ? 0U : static_cast<uint32_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
    };
    const double weight = tint[3];
    const double peak = std::max({color[0], color[1], color[2]});
    // Without luminance the blend below would lose the tint, so it is stored directly, with alpha
    // 1/16 for a multiplier of 1.
    if (peak < 0.00001) {
        return byte(1.0 / 16.0) << 24 | byte(tint[0] * weight) << 16 | byte(tint[1] * weight) << 8 |
               byte(tint[2] * weight);
    }
    const double luminance = 0.299 * color[0] + 0.587 * color[1] + 0.114 * color[2];
    // A peak of 0.5 gives m = 4: alpha is 64, and an untinted 0.5 is stored as 0.125, byte 32.
    // From a peak of 2 up, m stays 16.
    const double m = std::min(std::max(8.0 * peak, 1.0), 16.0);
    uint32_t out = byte(m / 16.0) << 24;
    for (int c = 0; c < 3; ++c) {
        const double blended = (1.0 - weight) * color[c] + weight * tint[c] * luminance;
        out |= byte(blended / m) << (16 - 8 * c);
    }
    return out;
}

}  // namespace zubo::render
