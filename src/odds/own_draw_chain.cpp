#include "odds/own_draw_chain.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace keno {
namespace {

// A 256 x 256 matrix of chances, by rows.
using Matrix = std::vector<double>;

Matrix Square(const Matrix& a) {
    Matrix product(a.size());
    for (int i = 0; i < kLowBytes; ++i)
        for (int k = 0; k < kLowBytes; ++k) {
            const double a_ik = a[i * kLowBytes + k];
            if (a_ik == 0) continue;
            for (int j = 0; j < kLowBytes; ++j) product[i * kLowBytes + j] += a_ik * a[k * kLowBytes + j];
        }
    return product;
}

// The largest distance, summed over the columns, of any row from row `first`.
double Spread(const Matrix& m, uint8_t first) {
    double widest = 0;
    for (int i = 0; i < kLowBytes; ++i) {
        double distance = 0;
        for (int j = 0; j < kLowBytes; ++j) distance += std::fabs(m[i * kLowBytes + j] - m[first * kLowBytes + j]);
        widest = std::max(widest, distance);
    }
    return widest;
}

// One more game at a time the chain settles slowly (a draw moves the low byte 20 to 29 steps
// round its walk of 256, so it takes tens of thousands of games to forget where it started);
// squaring the chain doubles the games each time.
constexpr int64_t kMostGames = int64_t{1} << 40;

}  // namespace

LongPlay LongPlayOf(std::span<const std::array<uint64_t, kLowBytes>> next, uint8_t first) {
    if (next.size() != kLowBytes) throw std::invalid_argument("one row for every low byte");
    LongPlay play;
    std::vector<uint8_t> ahead = {first};
    play.reached[first] = true;
    while (!ahead.empty()) {
        const uint8_t low = ahead.back();
        ahead.pop_back();
        for (int to = 0; to < kLowBytes; ++to)
            if (next[low][to] != 0 && !play.reached[to]) {
                play.reached[to] = true;
                ahead.push_back(static_cast<uint8_t>(to));
            }
    }

    Matrix chain(kLowBytes * kLowBytes);
    for (int i = 0; i < kLowBytes; ++i) {
        uint64_t row = 0;
        for (uint64_t w : next[i]) row += w;
        if (row == 0) throw std::invalid_argument("a low byte that no draw starts from");
        for (int j = 0; j < kLowBytes; ++j)
            chain[i * kLowBytes + j] = static_cast<double>(next[i][j]) / static_cast<double>(row);
    }
    // Every row of the chain after n games is a distribution, and the settled distribution is
    // a mixture of them: it lies within the rows' spread of each one.
    play.games = 1;
    play.spread = Spread(chain, first);
    while (play.spread > kLongPlayTolerance) {
        if (play.games == kMostGames) throw std::logic_error("the chain of the low byte does not settle");
        chain = Square(chain);
        play.games *= 2;
        play.spread = Spread(chain, first);
    }
    // The row of a distribution, its rounding over the squarings taken out.
    std::copy_n(chain.begin() + first * kLowBytes, kLowBytes, play.chances.begin());
    double sum = 0;
    for (double p : play.chances) sum += p;
    for (double& p : play.chances) p /= sum;
    return play;
}

}  // namespace keno
