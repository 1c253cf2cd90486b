// The pieces every reader of a session table shares: the failure it throws, the words a field
// may hold, and TableReader, which reads one table and refuses the keys nobody asked for.
#ifndef HOST_OCOHOST_INPUTS_TABLE_READER_H_
#define HOST_OCOHOST_INPUTS_TABLE_READER_H_

#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "host/ocohost/inputs/session.h"
#include "host/ocohost/inputs/toml_checked.h"

namespace ocohost {

// Thrown at the first mistake in a session file; ParseSession returns its error.
struct Fail {
  InputError error;
};

// A word of the session and the code it stands for.
struct Word {
  const char* pszWord;
  int nCode;
};

template <size_t N>
std::string WordList(const Word (&words)[N]) {
  std::string str;
  for (size_t i = 0; i < N; ++i) {
    if (i > 0) str += i + 1 == N ? " or " : ", ";
    str += std::string("\"") + words[i].pszWord + "\"";
  }
  return str;
}

inline int LineOf(const toml::node* pNode) {
  return pNode == nullptr ? 0 : static_cast<int>(pNode->source().begin.line);
}

// Reads one table, remembering which keys it used so that the rest can be reported as unknown.
class TableReader {
 public:
  TableReader(const std::string& strFile, const toml::table& table, std::string strPath)
      : m_strFile(strFile), m_table(table), m_strPath(std::move(strPath)) {}

  [[noreturn]] void Throw(const toml::node* pNode, const std::string& strKey,
                          const std::string& strMessage) const {
    Fail fail;
    fail.error.strFile = m_strFile;
    fail.error.nLine = pNode != nullptr                   ? LineOf(pNode)
                       : LineOf(&m_table) == 0 && m_pBase ? LineOf(m_pBase)
                                                          : LineOf(&m_table);
    fail.error.strField = Field(strKey);
    fail.error.strMessage = strMessage;
    throw fail;
  }

  std::string Field(const std::string& strKey) const {
    if (strKey.empty()) return m_strPath;
    const std::string& strPath =
        m_pBase != nullptr && !m_table.contains(strKey) && m_pBase->contains(strKey) ? m_strBasePath
                                                                                     : m_strPath;
    return strPath.empty() ? Echo(strKey) : strPath + "." + Echo(strKey);
  }

  // A table whose keys stand in for those this one leaves out: the session's [order] under a
  // condition's own.
  void SetBase(const toml::table* pBase, std::string strBasePath) {
    m_pBase = pBase;
    m_strBasePath = std::move(strBasePath);
  }

  // The key's node, here or in the base, without taking it as used.
  const toml::node* Find(const std::string& strKey) const {
    const toml::node* p = m_table.get(strKey);
    return p == nullptr && m_pBase != nullptr ? m_pBase->get(strKey) : p;
  }

  const toml::node* Get(const std::string& strKey) {
    m_used.insert(strKey);
    return Find(strKey);
  }

  const toml::node* Need(const std::string& strKey) {
    const toml::node* p = Get(strKey);
    if (p == nullptr) Throw(nullptr, strKey, "missing");
    return p;
  }

  std::optional<std::string> Str(const std::string& strKey, bool bRequired = false) {
    const toml::node* p = bRequired ? Need(strKey) : Get(strKey);
    if (p == nullptr) return std::nullopt;
    if (!p->is_string()) Throw(p, strKey, "must be a text in quotes");
    return std::string(p->as_string()->get());
  }

  std::optional<long long> Int(const std::string& strKey, long long nMin, long long nMax,
                               bool bRequired = false) {
    const toml::node* p = bRequired ? Need(strKey) : Get(strKey);
    if (p == nullptr) return std::nullopt;
    if (!p->is_integer()) Throw(p, strKey, "must be a whole number");
    const long long n = p->as_integer()->get();
    if (n < nMin || n > nMax) {
      Throw(p, strKey,
            "must be from " + std::to_string(nMin) + " to " + std::to_string(nMax) + ", not " +
                std::to_string(n));
    }
    return n;
  }

  std::optional<double> Number(const std::string& strKey) {
    const toml::node* p = Get(strKey);
    if (p == nullptr) return std::nullopt;
    if (p->is_integer()) return static_cast<double>(p->as_integer()->get());
    if (!p->is_floating_point()) Throw(p, strKey, "must be a number");
    const double f = p->as_floating_point()->get();
    if (!std::isfinite(f)) Throw(p, strKey, "must be a finite number, not nan or inf");
    return f;
  }

  std::optional<bool> Bool(const std::string& strKey) {
    const toml::node* p = Get(strKey);
    if (p == nullptr) return std::nullopt;
    if (!p->is_boolean()) Throw(p, strKey, "must be true or false");
    return p->as_boolean()->get();
  }

  // A word from the list, or (when bNumbers) a code from nMin to nMax.
  template <size_t N>
  std::optional<int> Code(const std::string& strKey, const Word (&words)[N], bool bNumbers = false,
                          int nMin = 0, int nMax = 0) {
    const toml::node* p = Get(strKey);
    if (p == nullptr) return std::nullopt;
    if (bNumbers && p->is_integer()) {
      const long long n = p->as_integer()->get();
      if (n < nMin || n > nMax) {
        Throw(p, strKey,
              "the plug-in has no word for " + std::to_string(n) + "; use " + WordList(words) +
                  " or a code from " + std::to_string(nMin) + " to " + std::to_string(nMax));
      }
      return static_cast<int>(n);
    }
    if (!p->is_string()) Throw(p, strKey, "must be one of " + WordList(words));
    const std::string str(p->as_string()->get());
    for (const Word& word : words) {
      if (str == word.pszWord) return word.nCode;
    }
    Throw(p, strKey, "the plug-in has no word for \"" + Echo(str) + "\"; use " + WordList(words));
  }

  const toml::table& Table() const { return m_table; }

  // Every key the reader did not ask for is a mistake in the file.
  void Finish() const {
    for (const toml::table* pTable : {&m_table, m_pBase}) {
      if (pTable == nullptr) continue;
      for (const auto& entry : *pTable) {
        const std::string strKey(entry.first.str());
        if (m_used.count(strKey) == 0) Throw(&entry.second, strKey, "unknown field");
      }
    }
  }

 private:
  const toml::table* m_pBase = nullptr;
  std::string m_strBasePath;
  const std::string& m_strFile;
  const toml::table& m_table;
  std::string m_strPath;
  std::set<std::string> m_used;
};

}  // namespace ocohost

#endif  // HOST_OCOHOST_INPUTS_TABLE_READER_H_
