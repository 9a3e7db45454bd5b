#include "firstshow.h"

#include <stdexcept>

namespace app {

void FirstShowSequence::set(int number, QString name, Step step) {
    if (number < 1 || number > kStepCount)
        throw std::out_of_range("first-show step number out of range");
    m_steps[number] = {std::move(name), std::move(step)};
}

bool FirstShowSequence::run() {
    m_ran.clear();
    for (auto& [number, entry] : m_steps) {
        m_ran << entry.name;
        if (entry.step() == Outcome::Stop)
            return false;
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
