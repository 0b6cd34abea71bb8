// How the tools' code carries a failure. A function that can fail says so in
// what it returns (it may show the steps of the run it has taken, never a
// message), in one of two ways:
//
//   bool                     true when it was done, where no reason is needed
//   Outcome<Value, Problem>  the value, or why it could not be had: Problem is
//                            an enum class of the function's own reasons, and
//                            its member `none` means success
//
// Outcome<Done, Problem> is a step that yields nothing but may fail for more
// than one reason; Outcome<Value> one that fails for a reason nobody needs.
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
