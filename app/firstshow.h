#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <map>
#include <vector>

namespace app {

// The main window's first show: numbered steps run in their fixed order, because later steps read
// what earlier ones set (the user, the server settings, the customer). Each module registers the
// steps it owns; a step that decides the program must not go on stops the sequence.
class FirstShowSequence {
public:
    static constexpr int kStepCount = 25;
    enum class Outcome { Continue, Stop };
    using Step = std::function<Outcome()>;

    // Registers (or replaces) step `number`, 1 to kStepCount.
    void set(int number, QString name, Step step);
    // Adds work to step `number` after what it already does (several modules start their timers in
    // the same step).
    void also(int number, QString name, Step step);
    // Runs every registered step in number order; false when one stopped the sequence.
    bool run();

    // Numbers of the steps no module has registered.
    QList<int> missingSteps() const;
    // Names of the steps that ran in the last run, in order.
    const QStringList& ran() const { return m_ran; }

private:
    struct Entry {
        QString name;
        Step step;
    };
    std::map<int, std::vector<Entry>> m_steps;
    QStringList m_ran;
};

} // namespace app
