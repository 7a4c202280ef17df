#pragma once
// One record of the calls that several fakes receive, in the order they came, so that a test can see
// the order across devices ("stop", "media stop", "media close", "speak Apple", "sleep 2000").

#include <string>
#include <utility>
#include <vector>

namespace zorvel {

class CallLog {
  public:
    void add(std::string call) { m_calls.push_back(std::move(call)); }
    const std::vector<std::string>& calls() const { return m_calls; }
    // The calls so far; the log starts empty again.
    std::vector<std::string> take() { return std::exchange(m_calls, {}); }
    void clear() { m_calls.clear(); }

  private:
    std::vector<std::string> m_calls;
};

} // namespace zorvel
