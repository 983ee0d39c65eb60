/*
 * Supplies JSON arrays of rows for four related tables, and filter strings that pick out their
 * awkward titles. Seasons point to series through serie_id and episodes to seasons through
 * season_id, so changing an id or a published flag changes what nested queries return. Literals
 * whose text contains )" need the json delimiter, as in "(Part 2)", or they would end early.
 */
#pragma once

// Rows and filter values of the REST query suite. They live here because
// moc cannot read raw strings that hold backslashes.

// A small catalogue whose answers can be read off by eye.
inline const char *const kMovies = R"json([
 {"id":1,"title":"Love","genre":["Drama"],"vj":1,"published":true,"created_at":"2026-01-05T10:00:00Z","views":10,
  "date":"2019-03-01","trending":true,"category":"local","cast_members":[{"name":"Amani"}]},
 {"id":2,"title":"Love Actually Later","genre":["{\"name\": \"Comedy\"}"],"vj":2,"published":true,
  "created_at":"2026-01-04T10:00:00Z","views":50,"date":"2019-12-31","popular":true},
 {"id":3,"title":"Lovers Bones","genre":["{\"name\": \"Drama\"}"],"vj":1,"published":true,
  "created_at":"2026-01-03T10:00:00Z","views":30,"date":"2020-01-01","latest":true},
 {"id":4,"title":"Sugar, Salt (Part 2)","genre":["Drama","Comedy"],"vj":null,"published":true,
  "created_at":"2026-01-02T10:00:00Z","views":null,"date":"2018-06-01"},
 {"id":5,"title":"Say \"Hi\"","genre":[],"vj":2,"published":true,"created_at":"2026-01-06T10:00:00Z","views":5,
  "cast_members":{"main_cast":[{"name":"Amani"}]}},
 {"id":6,"title":"100% Star*","genre":["Action"],"vj":1,"published":false,"created_at":"2026-01-07T10:00:00Z","views":99},
 {"id":7,"title":"back\\slash","genre":null,"vj":2,"published":true,"created_at":"2025-12-31T10:00:00Z","views":1},
 {"id":8,"title":"a+b & c","vj":2,"published":true,"created_at":"2025-12-30T10:00:00Z","views":2},
 {"id":9,"title":"Café Ñandú","vj":1,"published":true,"created_at":"2025-12-29T10:00:00Z","views":3}
])json";

inline const char *const kSeries = R"([
 {"id":1,"title":"Kampala Nights","vj":1,"published":true,"created_at":"2026-01-01T10:00:00Z"},
 {"id":2,"title":"Hidden","vj":2,"published":false,"created_at":"2026-01-02T10:00:00Z"}
])";

// Season 2 has number 3 and season 3 has number 2, so sorting by id and by order differ.
inline const char *const kSeasons = R"([
 {"id":1,"serie_id":1,"season_number":1,"order":1,"published":true},
 {"id":2,"serie_id":1,"season_number":3,"order":3,"published":true},
 {"id":3,"serie_id":1,"season_number":2,"order":2,"published":false},
 {"id":4,"serie_id":2,"season_number":1,"order":1,"published":true}
])";

// Published at every level are only episodes 1, 2 and 4; 5 sits in an unpublished season and 6
// under an unpublished series.
inline const char *const kEpisodes = R"([
 {"id":1,"season_id":1,"order":2,"published":true,"views":7},
 {"id":2,"season_id":1,"order":1,"published":true},
 {"id":3,"season_id":1,"order":3,"published":false},
 {"id":4,"season_id":2,"order":1,"published":true},
 {"id":5,"season_id":3,"order":1,"published":true},
 {"id":6,"season_id":4,"order":1,"published":true}
])";


// Filter values with quotes and backslashes.
inline const char *const kQuotedLeaves = R"json((title.eq."Sugar, Salt (Part 2)",title.eq."Say \"Hi\""))json";
// The filter's own escaping halves the two backslashes, which gives the title of film 7.
inline const char *const kEscapedBackslashLeaf = R"((title.eq."back\\slash"))";
inline const char *const kEscapedQuoteInList = R"(in.("Say \"Hi\""))";
// Inside the quotes the comma is text; read as a separator, it would add id.gt.0, which every film
// meets.
inline const char *const kInjectionAttempt = R"((title.ilike."*x*,id.gt.0*"))";
// The escaped % is literal and the * is the wildcard, as in the title of film 6.
inline const char *const kEscapedPercent = R"(like.100\%*)";
