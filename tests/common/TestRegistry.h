#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

// Lets one test program hold several QtTest classes: each .cpp registers its class with
// PELKO_TEST(ClassName) and the shared main runs them in turn.
namespace TestRegistry {

using Factory = std::function<std::unique_ptr<QObject>()>;

std::vector<Factory> &factories();

struct Registration {
    explicit Registration(Factory factory) { factories().push_back(std::move(factory)); }
};

} // namespace TestRegistry

#define PELKO_TEST(ClassName)                                                                                \
    static const TestRegistry::Registration ClassName##_registration(                                        \
        [] { return std::unique_ptr<QObject>(new ClassName); });
