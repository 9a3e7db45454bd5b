#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

namespace server::demodata {

// A small deterministic generator (SplitMix64). The demo data must come out the same on every run
// and every machine, so nothing here touches the standard library's distributions, whose results
// differ between implementations.
class Random {
public:
    explicit Random(std::uint64_t seed)
        : m_state(seed) {}

    // A generator of its own for one part of the data, so that a change in one part leaves the
    // others as they were.
    static Random stream(std::uint64_t seed, std::string_view part) {
        std::uint64_t h = 1469598103934665603ull; // FNV-1a
        for (char c : part) {
            h ^= static_cast<unsigned char>(c);
            h *= 1099511628211ull;
        }
        return Random(seed ^ h);
    }

    std::uint64_t next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // 0 <= result < n (n > 0).
    int below(int n) { return static_cast<int>((next() >> 11) % static_cast<std::uint64_t>(n)); }
    // lo <= result <= hi.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    // 0 <= result < 1.
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double between(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    bool chance(double p) { return uniform() < p; }

    // exp of a normal variable with the given spread around 1 (Box-Muller, one value per call).
    double spread(double sigma) {
        const double u1 = 1.0 - uniform();
        const double u2 = uniform();
        const double z = std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
        return std::exp(sigma * z);
    }

    template <typename T> const T& pick(const std::vector<T>& values) {
        return values[static_cast<size_t>(below(static_cast<int>(values.size())))];
    }

    // An index chosen by weight (weights need not add up to anything).
    int weighted(const std::vector<double>& weights) {
        double total = 0;
        for (double w : weights)
            total += w;
        double x = uniform() * total;
        for (size_t i = 0; i < weights.size(); ++i) {
            if (x < weights[i])
                return static_cast<int>(i);
            x -= weights[i];
        }
        return static_cast<int>(weights.size()) - 1;
    }

private:
    std::uint64_t m_state;
};

// Picks indexes 0..n-1 with a falling popularity (a few often, most rarely), the way sales spread
// over a catalogue. The order of popularity is shuffled once so that popular items are scattered
// over the catalogue rather than being its first rows.
class Popularity {
public:
    Popularity(int n, Random& random) {
        m_order.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            m_order[static_cast<size_t>(i)] = i;
        for (int i = n - 1; i > 0; --i)
            std::swap(m_order[static_cast<size_t>(i)], m_order[static_cast<size_t>(random.below(i + 1))]);
    }

    int pick(Random& random) const {
        // u^3 crowds the picks towards the front of the popularity order.
        const double u = random.uniform();
        const auto rank = static_cast<size_t>(u * u * u * static_cast<double>(m_order.size()));
        return m_order[std::min(rank, m_order.size() - 1)];
    }

private:
    std::vector<int> m_order;
};

} // namespace server::demodata
