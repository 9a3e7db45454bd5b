#pragma once

#include <QString>
#include <map>
#include <string>
#include <vector>

namespace bench {

// A hand-timed figure of a run: what it measures, its target (0: none), the timings and a note.
struct Figure {
    QString what;
    double targetMs = 0;
    std::vector<double> ms;
    QString note;
};

// The hand-timed figures of a benchmark run, printed in the order they were added.
class Figures {
public:
    void add(const std::string& key, const QString& what, double targetMs);
    Figure& at(const std::string& key) { return m_figures.at(key); }
    // Each figure that was timed, one line each with its note.
    void print() const;

private:
    std::map<std::string, Figure> m_figures;
    std::vector<std::string> m_order;
};

} // namespace bench
