/*
 * Keeps the first-show steps in a map sorted by number, so run goes through them by number, and
 * through the entries of one number in the order they were added.
 */
#include "firstshow.h"

#include <stdexcept>

namespace app {

namespace {

void checkNumber(int number) {
    if (number < 1 || number > FirstShowSequence::kStepCount)
        throw std::out_of_range("first-show step number out of range");
}

} // namespace

void FirstShowSequence::set(int number, QString name, Step step) {
    checkNumber(number);
    // Discards every entry already held for the number, including entries added through also.
    m_steps[number] = {{std::move(name), std::move(step)}};
}

void FirstShowSequence::also(int number, QString name, Step step) {
    checkNumber(number);
    m_steps[number].push_back({std::move(name), std::move(step)});
}

bool FirstShowSequence::run() {
    // Only the last run's names are kept. The name of a step that stops the sequence is recorded
    // before it runs.
    m_ran.clear();
    for (auto& [number, entries] : m_steps) {
        for (Entry& entry : entries) {
            m_ran << entry.name;
            if (entry.step() == Outcome::Stop)
                return false;
        }
    }
    return true;
}

QList<int> FirstShowSequence::missingSteps() const {
    QList<int> missing;
    for (int number = 1; number <= kStepCount; ++number) {
        if (!m_steps.contains(number))
            missing << number;
    }
    return missing;
}

} // namespace app
