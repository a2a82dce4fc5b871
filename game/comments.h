#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace venmora {

// The computer's remarks after a match: twelve per list, the lists in the
// order computer won, player won, drawn.
using CommentList = std::array<std::string_view, 12>;
extern const std::array<CommentList, 3> kComments;

// The list `serihu` reads for an outcome: 1 and 2 have their own, anything else is a draw.
const CommentList& commentListFor(std::int16_t outcome);

}  // namespace venmora
