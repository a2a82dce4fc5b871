// The records as the match tests compare them: the ten values in file order,
// from Form1's fields and from the file the game wrote.
#pragma once
#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "form1.h"

namespace venmora::testing {

inline std::vector<int> recordValues(const Form1& f) {
    return {f.wins[1],  f.wins[2],       f.losses[1],    f.losses[2], f.draws[1],
            f.draws[2], f.beststreak[1], f.beststreak[2], f.streak[1], f.streak[2]};
}

// The numbers in "deta.zef" in the current directory, none when there is no
// file. Read without the game's own parser, so that a fault there shows: any
// character but a digit or a minus sign separates.
inline std::vector<int> fileValues() {
    std::ifstream in("deta.zef");
    if (!in) return {};
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    for (char& c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '-') c = ' ';
    std::istringstream nums(text);
    std::vector<int> v;
    for (int n; nums >> n;) v.push_back(n);
    return v;
}

}  // namespace venmora::testing
