#pragma once
// Exceptions of the KsvUtil library.
#include <string>

namespace KsvUtil {

class KsvException {
public:
    explicit KsvException(std::string message) : message(std::move(message)) {}
    virtual ~KsvException() = default;
    // The name of the exception class.
    virtual std::string GetName() const = 0;

    std::string message;
};

class StringHelpException : public KsvException {
public:
    using KsvException::KsvException;
    std::string GetName() const override { return "StringHelpException"; }
};

}  // namespace KsvUtil
