#pragma once
// KVTFilter: the selection filter language, one evaluator for every selection (the add-on
// interface's entity test and the render library's selection sets). A filter is a wide chain
// of DXF-style items that an entity's data chain must satisfy:
//  - a test: an item of a group code, compared with the entity's first node of that code (and
//    the later ones of the code while the comparison fails), by the value class of the code:
//    texts by wildcard pattern (without case, except codes 1 and 3), reals, integers (at the
//    width of their code, 16 or 32 bits, with the bit tests "&" and "&="), points (per coordinate, or with a
//    triple of operators "x,y,z");
//  - a relational operator: a -4 item (" * = != /= <> > < <= =< => >= & &= | ^= ") for the
//    next test only;
//  - a logical group: -4 "<AND" ... "AND>", "<OR" ... "OR>", "<XOR" two operands "XOR>",
//    "<NOT" one operand "NOT>";
//  - code -3 followed by a pattern: the entity has extended data of an application whose name
//    matches the pattern.
// An entity without a node of the code passes only the defaults: layer "0", linetype
// "BYLAYER", thickness 0, colour 256 and normal (0, 0, 1).
//
// Filters are hostile input: the nesting is bounded (kMaxDepth), an error anywhere ends the
// whole evaluation with its ERRNO, and nothing is read past the items' value classes. A
// closer where no group is open (the top level is no group of the filter's) is a stray
// closer like any other: ERRNO 38.
#include <kvt.h>

#include <QString>

namespace KVTFilter {

enum GroupKind { kAnd = 0, kOr = 1, kXor = 2, kNot = 3 };

// The deepest nesting of groups.
constexpr int kMaxDepth = 1000;

// The evaluator's answers (besides a group's value 0 or 1).
constexpr int kMatch = 0;
constexpr int kNoMatch = 1;
constexpr int kError = -1;
constexpr int kTooDeep = -2;

// The ERRNO values of a filter in error.
constexpr int kErrnoOpenGroup = 36;     // the filter ends inside a group
constexpr int kErrnoBadOperator = 38;   // a -4 text that is no operator, a stray closer, an opener last
constexpr int kErrnoOperandCount = 41;  // a third XOR operand, a second NOT operand
constexpr int kErrnoTooDeep = 42;       // nesting deeper than kMaxDepth
constexpr int kErrnoBadCode = 43;       // a group code below -6 or above 1099

// Evaluates the filter from position (moved along the chain: at a group's closer when a group
// ends) against the entity's data (the "&=" operator writes into it) in the group kind. At the
// top level (kAnd from the filter's first item): kMatch or kNoMatch; inside a group: the
// group's value; kError (with *errnoOut set) for a filter in error, kTooDeep past kMaxDepth
// (*errnoOut kErrnoTooDeep). The depth and the XOR and NOT counts are shared by the levels of
// one evaluation (per thread).
int EvaluateFilter(const kvt_resbufW*& position, kvt_resbufW* data, int kind, int* errnoOut);

// Evaluates a whole filter against an entity's data: true when it matches; false when it does
// not or the filter is in error (*errnoOut then says why, 0 otherwise). A null filter matches.
bool Matches(const kvt_resbufW* filter, kvt_resbufW* data, int* errnoOut);

// Whether the text is three operators of the list separated by commas ("<,>,*").
bool IsOperatorTriple(const QString& text);

// A group's value after one more operand: AND and, OR or, XOR the operand alone until the
// second, then exclusive or, NOT the operand's negation.
bool CombineFilterValue(int kind, bool value, bool operand, int xorCount);

} // namespace KVTFilter
