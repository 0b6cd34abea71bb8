// How the tools' code carries a failure. A function that can fail says so in
// what it returns (it may show the steps of the run it has taken, never a
// message), in an Outcome: the value, or why it could not be had, Problem an
// enum class of the function's own reasons whose member `none` means
// success, the value holding what a message of the failure needs.
//
// Outcome<Done, Problem> is a step that yields nothing; Outcome<Value> one
// that fails for a reason nobody needs (Unexplained), Outcome<Done> a step
// of that kind. The one other way a failure goes is the end of the run.
// Only each tool's main (and kestrel's mode drivers) turns a reason into its
// message and ends the run.
#pragma once

// The reason of a failure that needs no more than that it failed.
enum class Unexplained {
    none,
    failed,
};

// The value of a step that yields nothing.
struct Done {};

template <typename Value, typename Problem = Unexplained> struct Outcome {
    Problem problem = Problem::none;
    Value value{};

    constexpr bool ok() const { return problem == Problem::none; }
};

// The outcome of a step that was done or not.
constexpr Outcome<Done> doneif(bool done) { return {done ? Unexplained::none : Unexplained::failed, {}}; }
