#include "sim/ObjectsFile.h"

#include "base/Escape.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {
/// Largest magnitude a number of the objects file may have, in world units or degrees: far
/// beyond any scene, and small enough that every value (and 1.1 times a radius) still fits the
/// floats that OpenGL is handed when drawing.
constexpr double MAX_MAGNITUDE = 1e30;

/// The nine numbers of a record, in file order.
constexpr int RECORD_NUMBERS = 9;
const char* const FIELD_NAMES[RECORD_NUMBERS] = {"heading", "x",   "y",     "z",   "radius",
                                                 "height",  "red", "green", "blue"};
/// Fields from this index on are colour components, kept as floats.
constexpr int FIRST_COLOR_FIELD = 6;
/// The index of the radius among the numbers.
constexpr int RADIUS_FIELD = 4;

const char* const SHAPE_WORDS[] = {"POINT", "CUBE", "CONE", "SPHERE", "CYLINDER"};

bool shapeFromWord(const std::string& word, ObjectShape& shape) {
    for (int k = 0; k < 5; ++k) {
        if (word == SHAPE_WORDS[k]) {
            shape = static_cast<ObjectShape>(k);
            return true;
        }
    }
    return false;
}

/// Longest token of the objects file, in characters: a longer word is refused as soon as its
/// next character arrives, so no file can make the reader hold more than this.
constexpr std::size_t MAX_TOKEN = 64;
/// The UTF-8 byte-order mark that some editors write at the start of a text file.
const std::string BYTE_ORDER_MARK = "\xEF\xBB\xBF";

enum class TokenRead { FOUND, END, TOO_LONG };

// The blanks of the "C" locale, which is what separates the tokens.
bool isBlank(int ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

// Skips blanks, then reads up to limit characters of one token; END when the file ends first.
TokenRead readToken(std::istream& in, std::string& token, std::size_t limit = MAX_TOKEN) {
    using Traits = std::istream::traits_type;
    token.clear();
    std::streambuf* buffer = in.rdbuf();
    if (!in || buffer == nullptr) {
        return TokenRead::END;
    }
    int ch = buffer->sgetc();
    while (ch != Traits::eof() && isBlank(ch)) {
        ch = buffer->snextc();
    }
    while (ch != Traits::eof() && !isBlank(ch)) {
        if (token.size() == limit) {
            return TokenRead::TOO_LONG;
        }
        token += Traits::to_char_type(ch);
        ch = buffer->snextc();
    }
    return token.empty() ? TokenRead::END : TokenRead::FOUND;
}

// The first token with a byte-order mark before it taken off (the mark may stand alone).
TokenRead readFirstToken(std::istream& in, std::string& token) {
    const TokenRead read = readToken(in, token, MAX_TOKEN + BYTE_ORDER_MARK.size());
    if (read != TokenRead::FOUND || token.compare(0, BYTE_ORDER_MARK.size(), BYTE_ORDER_MARK) != 0) {
        return read == TokenRead::FOUND && token.size() > MAX_TOKEN ? TokenRead::TOO_LONG : read;
    }
    token.erase(0, BYTE_ORDER_MARK.size());
    return token.empty() ? readToken(in, token) : TokenRead::FOUND;
}

enum class NumberCheck { OK, NOT_A_NUMBER, OUT_OF_RANGE };

bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

// Counts the digits from position i on and moves i past them.
std::size_t skipDigits(const std::string& token, std::size_t& i) {
    const std::size_t start = i;
    while (i < token.size() && isDigit(token[i])) {
        ++i;
    }
    return i - start;
}

// A decimal number: sign, digits with at most one point, an exponent. The C conversions also
// take hexadecimal, "inf" and "nan", which no objects file means.
bool isDecimal(const std::string& token) {
    std::size_t i = 0;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
        ++i;
    }
    std::size_t digits = skipDigits(token, i);
    if (i < token.size() && token[i] == '.') {
        ++i;
        digits += skipDigits(token, i);
    }
    if (digits == 0) {
        return false;
    }
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
            ++i;
        }
        if (skipDigits(token, i) == 0) {
            return false;
        }
    }
    return i == token.size();
}

NumberCheck checkValue(const std::string& token, const char* end, double value) {
    if (end != token.c_str() + token.size() || std::isnan(value)) {
        return NumberCheck::NOT_A_NUMBER;
    }
    if (!(std::fabs(value) <= MAX_MAGNITUDE)) {
        return NumberCheck::OUT_OF_RANGE;
    }
    return NumberCheck::OK;
}

NumberCheck parseDouble(const std::string& token, double& value) {
    if (!isDecimal(token)) {
        return NumberCheck::NOT_A_NUMBER;
    }
    char* end = nullptr;
    value = std::strtod(token.c_str(), &end);
    return checkValue(token, end, value);
}

std::string recordPrefix(int record) {
    return "Bad number in record " + std::to_string(record) + " of object file: ";
}

// A token of the file in quotes, escaped so that NUL bytes or a UTF-16 text cannot reach the
// terminal as they are.
std::string quoted(const std::string& token) { return "\"" + escapeBytes(token) + "\""; }

std::string tooLong(const std::string& what) {
    return what + " is longer than " + std::to_string(MAX_TOKEN) + " characters";
}

// The count must be a whole decimal number in the range of an int; anything else would leave
// the number of records to read undefined.
bool parseCount(std::istream& in, int& count, std::string& message) {
    using Traits = std::istream::traits_type;
    const bool empty = !in || in.rdbuf() == nullptr || in.rdbuf()->sgetc() == Traits::eof();
    std::string token;
    const TokenRead read = readFirstToken(in, token);
    if (read == TokenRead::END) {
        message = empty ? "Missing record count in object file: the file is empty"
                        : "Missing record count in object file";
        return false;
    }
    if (read == TokenRead::TOO_LONG) {
        message = "Bad record count in object file: " + tooLong("the count");
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(token.c_str(), &end, 10);
    if (end != token.c_str() + token.size()) {
        message = "Bad record count in object file: " + quoted(token) + " is not a whole number";
        return false;
    }
    if (errno == ERANGE || value < INT_MIN || value > INT_MAX) {
        message = "Bad record count in object file: " + quoted(token) + " is out of range";
        return false;
    }
    count = static_cast<int>(value);
    if (count > MAX_OBJECTS) {
        message = "Too many records in object file: " + std::to_string(count) + ", the limit is " +
                  std::to_string(MAX_OBJECTS);
        return false;
    }
    return true;
}

// Reads the shape word of the given record (from 1) of count.
bool parseShape(std::istream& in, int record, int count, ObjectShape& shape, std::string& leadLine,
                std::string& message) {
    std::string word;
    const TokenRead read = readToken(in, word);
    if (read == TokenRead::END) {
        message = "object file ends after " + std::to_string(record - 1) + " of " + std::to_string(count) +
                  " records";
        return false;
    }
    if (read == TokenRead::TOO_LONG) {
        message =
            "Bad shape in record " + std::to_string(record) + " of object file: " + tooLong("shape name");
        return false;
    }
    if (!shapeFromWord(word, shape)) {
        leadLine = "Shape name: " + escapeBytes(word);
        message = "Invalid shape in object file (must be SPHERE or CONE)";
        return false;
    }
    return true;
}

/// The nine numbers of one record.
struct RecordNumbers {
    double numbers[FIRST_COLOR_FIELD] = {};
    float rgb[RECORD_NUMBERS - FIRST_COLOR_FIELD] = {};
};

// Reads and checks one number of a record; the message names the record and the field.
bool parseField(std::istream& in, int record, int field, RecordNumbers& values, std::string& message) {
    const std::string prefix = recordPrefix(record) + FIELD_NAMES[field];
    std::string token;
    const TokenRead read = readToken(in, token);
    if (read != TokenRead::FOUND) {
        message = prefix + (read == TokenRead::END ? " is missing" : tooLong(""));
        return false;
    }
    // Every number is read and checked as a double, by one rule; a colour component is made a
    // float only after its check, so that 1e30 is accepted there as everywhere.
    double value = 0.0;
    const NumberCheck check = parseDouble(token, value);
    if (check == NumberCheck::NOT_A_NUMBER) {
        message = prefix + " is " + quoted(token) + ", not a number";
        return false;
    }
    if (check == NumberCheck::OUT_OF_RANGE) {
        message = prefix + " is " + quoted(token) + ", out of range (not between -1e30 and 1e30)";
        return false;
    }
    if (field < FIRST_COLOR_FIELD) {
        values.numbers[field] = value;
    } else {
        values.rgb[field - FIRST_COLOR_FIELD] = static_cast<float>(value);
    }
    // A negative radius would turn the sphere inside out; 0 is a harmless point.
    if (field == RADIUS_FIELD && values.numbers[field] < 0.0) {
        message = prefix + " is " + quoted(token) + ", negative";
        return false;
    }
    return true;
}
} // namespace

bool parseObjectRecords(std::istream& in, std::vector<ObjectRecord>& out, std::string& leadLine,
                        std::string& message) {
    leadLine.clear();
    message.clear();

    int count = 0;
    if (!parseCount(in, count, message)) {
        return false;
    }

    // A count of 0 or less means no records; whatever follows the counted records is never read.
    for (int record = 1; record <= count; ++record) {
        ObjectShape shape = ObjectShape::POINT;
        if (!parseShape(in, record, count, shape, leadLine, message)) {
            return false;
        }
        RecordNumbers values;
        for (int field = 0; field < RECORD_NUMBERS; ++field) {
            if (!parseField(in, record, field, values, message)) {
                return false;
            }
        }

        // Only spheres can be built: the other shapes fail as their construction would, but
        // without ending the process here.
        if (shape == ObjectShape::CONE || shape == ObjectShape::CYLINDER) {
            message = "Constructor for this type not implemented";
            return false;
        }
        if (shape != ObjectShape::SPHERE) {
            message = "Internal error -- Only spheres implemented";
            return false;
        }

        const double* numbers = values.numbers;
        ObjectRecord read;
        read.shape = shape;
        read.position = Vector3d(numbers[1], numbers[2], numbers[3]);
        read.radius = numbers[RADIUS_FIELD];
        read.height = numbers[5];
        read.heading = numbers[0];
        read.color = RGBAcolor(values.rgb[0], values.rgb[1], values.rgb[2], 1.0f);
        out.push_back(read);
    }
    return true;
}
