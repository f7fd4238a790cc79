#pragma once

#include <exception>
#include <memory>
#include <string>
#include <utility>

// A report that cannot be produced.
//
// Contract between the report builders and the program frame: a builder that
// cannot produce its report throws ReportFailure (any std::exception does the
// same job) and returns normally otherwise. The frame catches every exception
// that leaves the builder, writes one line "<program>: <text>" to standard
// error and ends the process with exit code 1; a run whose builder returned
// ends with 0. So the text holds only what follows "<program>: ", for example
// "cannot open report file /tmp/x.csv", with no program name and no line end.
// For a Poco::Exception the frame prints its displayText() instead of what(),
// which holds only the exception's class name.
class ReportFailure : public std::exception {
public:
    explicit ReportFailure(std::string text)
        : text_(std::make_shared<const std::string>(std::move(text))) {}

    // Every byte of the text. A server's words may hold a zero byte, where
    // what() would end them.
    const std::string& Text() const noexcept { return *text_; }
    const char* what() const noexcept override { return text_->c_str(); }

private:
    // Shared, so that copying the exception cannot throw.
    std::shared_ptr<const std::string> text_;
};
