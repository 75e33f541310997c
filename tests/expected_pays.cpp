/*
 * Reads the pay table file into memory on the first lookup and answers every lookup from that one
 * copy by linear search.
 */
#include "expected_pays.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace keno::test {
namespace {

std::vector<ExpectedPay> ReadPays() {
    std::ifstream in(KENO_PAY_TABLE);
    if (!in) throw std::runtime_error("cannot read " KENO_PAY_TABLE);
    std::vector<ExpectedPay> pays;
    for (std::string line; std::getline(in, line);) {
        // Only an empty line or a # in the first column is skipped; a line of blanks throws below.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        ExpectedPay p{};
        if (!(fields >> p.picks >> p.hits >> p.row >> p.multiplier))
            throw std::runtime_error("bad line in " KENO_PAY_TABLE ": " + line);
        pays.push_back(p);
    }
    return pays;
}

}  // namespace

const std::vector<ExpectedPay>& ExpectedPays() {
    // If reading throws, the static stays uninitialised and the next call reads again.
    static const std::vector<ExpectedPay> pays = ReadPays();
    return pays;
}

int PaidMultiplier(int picks, int hits) {
    for (const ExpectedPay& p : ExpectedPays())
        if (p.picks == picks && p.hits == hits) return p.multiplier;
    return 0;
}

}  // namespace keno::test
