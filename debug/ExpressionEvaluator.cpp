/*
 * Computes the value of a typed formula in one pass, with no syntax tree: each grammar rule is a
 * method that returns the number for the text it consumed. Control descends from Sum through
 * Product, Signed and Power to Primary, and brackets lead back to Sum. The methods share the read
 * position, the length of the last symbol seen and the nesting depth. Peek finds the next symbol
 * and Take steps over it, so Take must follow a Peek with no other Peek between. Sizes are
 * estimated before costly steps and checked exactly after them.
 */
#include "debug/ExpressionEvaluator.h"

#include "platform/engine/Exceptions.h"

#include <fmt/format.h>
#include <string>
#include <vector>

namespace Debug {

using Platform::Net::BigInteger;

namespace {

// The fraction 30103 / 100000 approximates the decimal digits per bit: 8192 * 30103 / 100000 gives
// 2466 in whole numbers.
std::string TooLarge() {
    return fmt::format("The amount is too large: results are limited to {} bits (about {} decimal digits).",
                       ExpressionEvaluator::MaxBits, ExpressionEvaluator::MaxBits * 30103 / 100000);
}

BigInteger Checked(BigInteger value) {
    if (value.BitLength() > ExpressionEvaluator::MaxBits) {
        throw Platform::OverflowException(TooLarge());
    }
    return value;
}

// Recursive descent over the grammar
//   sum     := product (('+' | '-') product)*
//   product := signed (('*' | '×') signed)*
//   signed  := ('+' | '-') signed | power
//   power   := primary ('^' signed)?
//   primary := digits | '(' sum ')'
class Parser {
public:
    explicit Parser(std::string_view text) : _text(text) {}

    BigInteger Parse() {
        SkipSpaces();
        if (AtEnd()) {
            throw Platform::FormatException("The amount is empty: enter a number or a formula such as 10^6.");
        }
        BigInteger value = Sum();
        // Sum stops at the first symbol it cannot use, so leftovers are found here: "2)" fails at
        // character 2 and "1.5" at its point. Trailing spaces pass, because the last Peek skipped
        // them.
        if (!AtEnd()) {
            Fail("an operator or the end");
        }
        return value;
    }

private:
    enum class Symbol { None, Plus, Minus, Times, Power, Open, Close };

    // The loop folds from the left, so 10-4-3 is (10-4)-3 = 3. Each partial result is checked, so
    // a sum that passes the limit midway is refused even if a later term would bring it back.
    BigInteger Sum() {
        BigInteger value = Product();
        for (;;) {
            Symbol symbol = Peek();
            if (symbol != Symbol::Plus && symbol != Symbol::Minus) {
                return value;
            }
            Take();
            BigInteger right = Product();
            value = Checked(symbol == Symbol::Plus ? value + right : value - right);
        }
    }

    BigInteger Product() {
        BigInteger value = Signed();
        while (Peek() == Symbol::Times) {
            Take();
            BigInteger right = Signed();
            // The product has the sum of the bit lengths, or one bit fewer.
            if (!value.IsZero() && !right.IsZero() &&
                value.BitLength() + right.BitLength() - 1 > ExpressionEvaluator::MaxBits) {
                throw Platform::OverflowException(TooLarge());
            }
            // The estimate uses the smaller possible length, so the exact one is still needed:
            // 4096 bits times 4097 bits is estimated at 8192 and passes, yet the product may have
            // 8193.
            value = Checked(value * right);
        }
        return value;
    }

    BigInteger Signed() {
        Symbol symbol = Peek();
        if (symbol != Symbol::Plus && symbol != Symbol::Minus) {
            return Power();
        }
        Take();
        // Each sign is one recursion, so a run of signs counts toward the depth limit just as
        // brackets do.
        Nest nest(*this);
        BigInteger value = Signed();
        return symbol == Symbol::Minus ? -value : value;
    }

    BigInteger Power() {
        BigInteger base = Primary();
        if (Peek() != Symbol::Power) {
            return base;
        }
        Take();
        Nest nest(*this);
        // Reading the exponent through Signed leads back into Power, which makes the operator
        // right-associative: 2^3^2 is 2^9 = 512. It also lets 2^-1 parse, so that Raise can refuse
        // it with a clearer message.
        BigInteger exponent = Signed();
        return Raise(base, exponent);
    }

    static BigInteger Raise(const BigInteger& base, const BigInteger& exponent) {
        if (exponent.Sign() < 0) {
            throw Platform::ArgumentOutOfRangeException(
                "The amount must be a whole number: a power cannot have a negative exponent.");
        }
        // Must come before the shortcut for small bases, which would return 0 for 0^0; here it
        // gives 1.
        if (exponent.IsZero()) {
            return BigInteger(1);
        }
        // 0, 1 and -1 stay that small whatever the exponent.
        const uint64_t baseBits = base.BitLength();
        if (baseBits <= 1) {
            if (base.Sign() >= 0) {
                return base;
            }
            // Only the exponent's parity matters for -1: (-1)^3 is -1 and (-1)^4 is 1. It is read
            // from the raw bits because the exponent may be too large for ToInt32; when there are
            // no words, the parity comes from sign.
            int32_t sign = 0;
            std::vector<uint32_t> words;
            exponent.ToBits(sign, words);
            const bool odd = words.empty() ? (sign & 1) != 0 : (words[0] & 1) != 0;
            return odd ? base : BigInteger(1);
        }
        // |base|^n has at least n * (bits - 1) + 1 bits.
        if (exponent.BitLength() > 31 ||
            uint64_t(exponent.ToInt32()) * (baseBits - 1) + 1 > ExpressionEvaluator::MaxBits) {
            // For 2^8192 the base has 2 bits, so the estimate is 8192 * 1 + 1 = 8193 and it is
            // refused; 2^8191 gives 8192 and passes. The test for 31 bits comes first to keep
            // ToInt32 in range.
            throw Platform::OverflowException(TooLarge());
        }
        // The estimate is a lower bound: 3^8191 passes it with 8192 but really has 12983 bits, and
        // is refused here. The work stays bounded, as a power that passes has fewer than twice
        // MaxBits bits.
        return Checked(BigInteger::Pow(base, uint32_t(exponent.ToInt32())));
    }

    BigInteger Primary() {
        SkipSpaces();
        if (Peek() == Symbol::Open) {
            Take();
            Nest nest(*this);
            BigInteger value = Sum();
            if (Peek() != Symbol::Close) {
                Fail("')'");
            }
            Take();
            return value;
        }
        size_t start = _position;
        while (!AtEnd() && _text[_position] >= '0' && _text[_position] <= '9') {
            ++_position;
        }
        if (_position == start) {
            Fail("a number or '('");
        }
        std::string_view digits = _text.substr(start, _position - start);
        // Leading zeros do not count toward the digit limit; one digit is kept, so "000" becomes
        // "0".
        while (digits.size() > 1 && digits.front() == '0') {
            digits.remove_prefix(1);
        }
        // Every decimal digit adds more than 3.32 bits: refuse long numbers before reading them.
        if (digits.size() > ExpressionEvaluator::MaxBits * 30103 / 100000 + 1) {
            // The limit is 2466 + 1 digits, since the largest 8192-bit number has 2467. Numbers of
            // that length are still checked exactly below.
            throw Platform::OverflowException(TooLarge());
        }
        return Checked(BigInteger::Parse(digits));
    }

    // Counts nesting, so that a text of thousands of brackets or signs cannot exhaust the stack.
    struct Nest {
        Parser& parser;
        // The depth drops again when the scope ends, so it measures nesting and not the total:
        // "(1)+(2)" reaches 1, not 2.
        explicit Nest(Parser& owner) : parser(owner) {
            if (++parser._depth > ExpressionEvaluator::MaxDepth) {
                throw Platform::FormatException(fmt::format(
                    "The amount nests brackets or signs more than {} deep.", ExpressionEvaluator::MaxDepth));
            }
        }
        ~Nest() { --parser._depth; }
        Nest(const Nest&) = delete;
        Nest& operator=(const Nest&) = delete;
    };

    bool AtEnd() const { return _position >= _text.size(); }

    void SkipSpaces() {
        while (!AtEnd() && (_text[_position] == ' ' || _text[_position] == '\t' || _text[_position] == '\n' ||
                            _text[_position] == '\r')) {
            ++_position;
        }
    }

    // The symbol at the current position (after spaces) and its length in bytes.
    Symbol Peek() {
        SkipSpaces();
        // Reset on each call, because only the two non-ASCII signs below set another length: in
        // UTF-8 × takes two bytes and − takes three.
        _symbolLength = 1;
        if (AtEnd()) {
            return Symbol::None;
        }
        std::string_view rest = _text.substr(_position);
        switch (rest[0]) {
        case '+':
            return Symbol::Plus;
        case '-':
            return Symbol::Minus;
        case '*':
            return Symbol::Times;
        case '^':
            return Symbol::Power;
        case '(':
            return Symbol::Open;
        case ')':
            return Symbol::Close;
        default:
            break;
        }
        if (rest.starts_with("\u00D7")) { // ×
            _symbolLength = 2;
            return Symbol::Times;
        }
        if (rest.starts_with("\u2212")) { // −
            _symbolLength = 3;
            return Symbol::Minus;
        }
        return Symbol::None;
    }
    void Take() { _position += _symbolLength; }

    // Callers have peeked first, so the position stands on the offending character and not on
    // spaces before it.
    [[noreturn]] void Fail(std::string_view expected) const {
        if (AtEnd()) {
            throw Platform::FormatException(fmt::format("The amount ends early: {} was expected.", expected));
        }
        throw Platform::FormatException(
            fmt::format("The amount is not a formula: {} was expected at character "
                        "{}, not '{}'.",
                        expected, _position + 1, _text[_position]));
    }

    std::string_view _text;
    size_t _position = 0;
    size_t _symbolLength = 1;
    int _depth = 0;
};

} // namespace

BigInteger ExpressionEvaluator::Evaluate(std::string_view expression) {
    return Parser(expression).Parse();
}

} // namespace Debug
