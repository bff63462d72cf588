// Routes received as route sentences (Magellan and MLR makes), one sentence at a time: a
// new route text takes its number when it is one (0..99), else the first number 1..99 not
// yet used; the points go into the route table when every route is read or the number is
// the one asked for.
#pragma once

#include <array>
#include <string>

namespace gps {

class ReceivedRoutes {
public:
    ReceivedRoutes(bool all, int route) : all_(all), route_(route) {}

    // A sentence of the route named by the text; a changed text starts the next route.
    void StartSentence(const std::string& text);
    // The next point of the current route, by its waypoint's name.
    void AddPoint(const std::string& name);
    // Routes without a usable number and points beyond a route's capacity.
    int Skipped() const { return skipped_; }
    // A route went into the route table: the one asked for came, or any of all.
    bool Found() const { return found_; }

private:
    static constexpr int kRouteNumbers = 100;
    bool all_;
    int route_;
    std::array<bool, kRouteNumbers> used_{};
    std::string current_;
    int number_ = -1, point_ = 0, skipped_ = 0;
    bool keep_ = false, found_ = false;
};

}  // namespace gps
