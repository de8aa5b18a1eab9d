// What keeps summations within bounds: the bounds a summation accepts, the most terms one
// evaluation may add, the watch a long summation asks whether it is still wanted, and why an
// evaluation failed in a summation.
#pragma once

#include <cstdint>

class CompForm;

// The most terms the summations of one evaluation may add: a nested summation's terms count
// once for every term of the summations around it, and a body that does not use its variable
// is evaluated, and counted, once. More would run for minutes at every point.
constexpr double MAX_SUM_TERMS = 100000000.0;

// A summation asks its watch whether to go on at its first term and then every SUM_CHECK_TERMS
// terms (counting the terms of every point of a block), so that a long one stops soon after it
// is no longer wanted.
constexpr int64_t SUM_CHECK_TERMS = 65536;

// Why an evaluation failed in a summation.
enum SumFault : int8_t {
    SUM_FAULT_NONE = 0,
    SUM_FAULT_BOUND = 1,    // a bound that is not a number or does not fit in 32 bits
    SUM_FAULT_TERMS = 2,    // more than MAX_SUM_TERMS terms
    SUM_FAULT_STOPPED = 3,  // its watch answered that it is no longer wanted
};

// Asked by long summations, on whichever thread evaluates, whether the evaluation is still
// wanted.
class SumWatch {
public:
    virtual bool GoOn() = 0;

protected:
    ~SumWatch() = default;
};

// The watch of the tree evaluations on the calling thread (none: summations run to their end);
// returns the one it replaces.
SumWatch* Set_ThreadSumWatch(SumWatch* watch);
SumWatch* Thread_SumWatch();

// Why the last evaluation started on the calling thread (CalcValue, BinTreeFunc, SigmaCalc)
// failed in a summation; SUM_FAULT_NONE when it did not.
SumFault Last_SumFault();
// Records a fault of the evaluation under way; the first one stays.
void Note_SumFault(SumFault fault);
// Forgets the last evaluation's fault, as an evaluation starts.
void Clear_SumFault();

// A summation bound as the summations count: truncated toward zero. False for a value that is
// not a number or whose integer part does not fit in 32 bits.
bool Sum_Bound(double value, int64_t* bound);

// The first fault the summations under root would meet in one evaluation, before any runs:
// a bound that does not fit, or more terms in all than MAX_SUM_TERMS. Summations whose range
// does not read, and the bodies of empty ones, add nothing. *terms (when given) receives the
// terms counted (up to the fault, if there is one).
SumFault Check_Summations(const CompForm* root, double* terms = nullptr);

// Counts the terms of one evaluation's summations and asks the watch every SUM_CHECK_TERMS.
class SumTicker {
public:
    explicit SumTicker(SumWatch* watch) : watch_(watch) {}
    // False once the watch answered that the evaluation is not wanted, and from then on.
    bool Add(int64_t terms) {
        if (stopped_) return false;
        since_asked_ += terms;
        if (since_asked_ < SUM_CHECK_TERMS) return true;
        since_asked_ = 0;
        if (watch_ != nullptr && !watch_->GoOn()) stopped_ = true;
        return !stopped_;
    }
    bool Stopped() const { return stopped_; }

private:
    SumWatch* watch_;
    // The first term asks at once: an evaluation started after its work was stopped ends
    // there, not a check later.
    int64_t since_asked_ = SUM_CHECK_TERMS;
    bool stopped_ = false;
};
