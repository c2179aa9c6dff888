// The choice of the drawing backend (platform/backend.h).
#include "platform/backend.h"

#include <cctype>

namespace {

struct Named {
  GLBackend backend;
  const char* name;
};
// BackendName and ParseBackend both search this table. Auto is not in it, so it is named "auto"
// and can never be parsed.
constexpr Named kNames[] = {{GLBackend::Fixed, "fixed"}, {GLBackend::Shader, "shader"},
                            {GLBackend::BrowserShader, "browser"}};

// A driver's message on one line: shader logs end lines, leave blank ones and
// end in a newline, which would otherwise leave spaces before a bracket.
std::string OneLine(const std::string& text) {
  std::string line;
  bool space = false;
  for (char c : text) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      space = true;
      continue;
    }
    // A run of whitespace becomes one space, but only between words. No space goes at the start,
    // after '(' or before ')', and trailing whitespace is dropped. For example, "error:\n  bad ( x
    // )\n" becomes "error: bad (x)".
    if (space && !line.empty() && line.back() != '(' && c != ')') line += ' ';
    space = false;
    line += c;
  }
  return line;
}

}  // namespace

const char* BackendName(GLBackend backend) {
  for (const Named& n : kNames)
    if (n.backend == backend) return n.name;
  return "auto";
}

bool ParseBackend(const std::string& name, GLBackend& backend) {
  for (const Named& n : kNames)
    if (name == n.name) {
      backend = n.backend;
      return true;
    }
  return false;
}

BackendChoice ChooseBackend(GLBackend asked, const char* variable, const std::string& shaderFailure) {
  BackendChoice choice;
  GLBackend wanted = asked;
  // The variable counts only when the caller asked for Auto; an explicit request ignores it.
  const bool named = asked == GLBackend::Auto && variable && *variable;
  // An unparsable name warns and leaves wanted as Auto.
  if (named && !ParseBackend(variable, wanted)) {
    choice.warning = std::string("warning: ") + kBackendVariable + " wants fixed, shader or browser (got '" +
                     OneLine(variable) + "'); drawing with the default backend";
  }
  // Fixed needs no shader, so any shader failure is not looked at and choice keeps its default
  // backend.
  if (wanted == GLBackend::Fixed) return choice;
  if (shaderFailure.empty()) {
    choice.backend = wanted == GLBackend::Auto ? GLBackend::Shader : wanted;
    return choice;
  }
  const std::string why = OneLine(shaderFailure);
  // With a shader failure, Auto falls back to fixed with a notice. A backend named explicitly
  // becomes an error instead, quoting the variable's raw value when it came from there.
  if (wanted == GLBackend::Auto) {
    choice.notice = "notice: " + why + "; drawing with the fixed-function pipeline";
  } else if (named) {
    choice.error = std::string("cannot draw with the ") + BackendName(wanted) + " backend that " + kBackendVariable +
                   "=" + variable + " asks for: " + why;
  } else {
    choice.error = why;
  }
  return choice;
}
