# kembro_sqlite: SQLite's amalgamation, made by scripts/setup from Debian's source package into
# build/sqlite/ (never committed), compiled with its own flags: the project's warnings are
# not its concern, and its header comes in as a SYSTEM include.
set(KEMBRO_SQLITE_DIR "${PROJECT_SOURCE_DIR}/build/sqlite" CACHE PATH
    "Folder holding sqlite3.c and sqlite3.h, made by scripts/setup")
if(NOT EXISTS "${KEMBRO_SQLITE_DIR}/sqlite3.c" OR NOT EXISTS "${KEMBRO_SQLITE_DIR}/sqlite3.h"
   OR NOT EXISTS "${KEMBRO_SQLITE_DIR}/OPTIONS")
  message(FATAL_ERROR "SQLite's amalgamation is not in ${KEMBRO_SQLITE_DIR}: run scripts/setup")
endif()

add_library(kembro_sqlite STATIC "${KEMBRO_SQLITE_DIR}/sqlite3.c")
target_include_directories(kembro_sqlite SYSTEM INTERFACE "${KEMBRO_SQLITE_DIR}")
# The options SQLite is made with, one word each. Several SQLITE_OMIT_ options take a keyword
# or a rule out of the generated parser, so scripts/setup hands this same list to the making of
# the amalgamation (the words of this block, as SQLite's OPTS), and the set-up's OPTIONS file
# records it: a change here makes the amalgamation anew at the next set-up.
set(KEMBRO_SQLITE_OPTIONS
  # The full-text index of saved pages.
  SQLITE_ENABLE_FTS5
  # Kembro touches SQLite from one thread at a time (its main thread; no database work is
  # handed to a bounded-call worker), so no mutexes: single-thread mode.
  SQLITE_THREADSAFE=0
  # Parts Kembro never calls.
  SQLITE_OMIT_LOAD_EXTENSION SQLITE_OMIT_JSON SQLITE_OMIT_DEPRECATED SQLITE_OMIT_SHARED_CACHE
  SQLITE_OMIT_UTF16 SQLITE_OMIT_PROGRESS_CALLBACK SQLITE_OMIT_DECLTYPE SQLITE_OMIT_AUTHORIZATION
  SQLITE_OMIT_GET_TABLE SQLITE_OMIT_COMPLETE SQLITE_OMIT_TCL_VARIABLE SQLITE_OMIT_TRACE
  SQLITE_OMIT_COMPILEOPTION_DIAGS SQLITE_OMIT_DESERIALIZE
  # No allocation bookkeeping for sqlite3_status(); string literals only in single quotes;
  # LIKE and GLOB never match a blob; no depth limit to check on expressions.
  SQLITE_DEFAULT_MEMSTATUS=0 SQLITE_DQS=0 SQLITE_LIKE_DOESNT_MATCH_BLOBS SQLITE_MAX_EXPR_DEPTH=0
  # The index keeps SQLite's rollback journal on purpose (a write-ahead log does not work on a
  # network folder), so no WAL; no memory-mapped I/O either (the default size is 0 already).
  SQLITE_OMIT_WAL SQLITE_MAX_MMAP_SIZE=0
  # SQL that neither Kembro's statements nor FTS5's own use: its dates and times are texts of
  # its own making; no auto-vacuum, ANALYZE, REINDEX, EXPLAIN or ALTER TABLE
  # (FTS5 renames its tables only on an ALTER TABLE); no views, triggers, common table
  # expressions, window functions, upserts (INSERT OR REPLACE is not one), foreign keys,
  # generated columns, CHECK constraints, AUTOINCREMENT or hex integers; no pragmas of flags,
  # of the schema or of introspection (user_version and FTS5's data_version stay).
  SQLITE_OMIT_DATETIME_FUNCS SQLITE_OMIT_LOCALTIME SQLITE_OMIT_AUTOVACUUM
  SQLITE_OMIT_ANALYZE SQLITE_OMIT_REINDEX
  SQLITE_OMIT_EXPLAIN SQLITE_OMIT_ALTERTABLE SQLITE_OMIT_VIEW SQLITE_OMIT_TRIGGER SQLITE_OMIT_CTE
  SQLITE_OMIT_WINDOWFUNC SQLITE_OMIT_UPSERT SQLITE_OMIT_FOREIGN_KEY SQLITE_OMIT_GENERATED_COLUMNS
  SQLITE_OMIT_CHECK SQLITE_OMIT_AUTOINCREMENT SQLITE_OMIT_HEX_INTEGER
  SQLITE_OMIT_FLAG_PRAGMAS SQLITE_OMIT_SCHEMA_PRAGMAS
  SQLITE_OMIT_INTROSPECTION_PRAGMAS SQLITE_OMIT_CASE_SENSITIVE_LIKE_PRAGMA
  # Query optimisations that cost code and matter little to an index of a few thousand pages.
  SQLITE_OMIT_AUTOMATIC_INDEX SQLITE_OMIT_BETWEEN_OPTIMIZATION SQLITE_OMIT_LIKE_OPTIMIZATION
  SQLITE_OMIT_OR_OPTIMIZATION SQLITE_OMIT_XFER_OPT SQLITE_OMIT_QUICKBALANCE SQLITE_OMIT_LOOKASIDE
  # No sqlite3_test_control() and no fault-injection hooks; on Windows only the wide (NT) file
  # functions, which every Windows since XP has.
  SQLITE_UNTESTABLE SQLITE_WIN32_NO_ANSI
  # Left in: the integrity check, which tells a whole index from a damaged one (the tests of a
  # killed run ask it). And, since SQLite 3.40 does not link or run without them: ATTACH (its name lookup
  # serves every statement), VACUUM and the pager's pragmas (sqlite3_file_control takes the
  # pager's cache reset, which VACUUM's omission takes out), and the TEMP schema (the schema
  # table's lookup reaches for it).
  # SQLITE_OMIT_AUTOINIT is left out: every sqlite3_open would then depend on an earlier
  # sqlite3_initialize, for a few bytes saved.
)
target_compile_definitions(kembro_sqlite PRIVATE ${KEMBRO_SQLITE_OPTIONS})
# An amalgamation made with other options than these would compile, and parse SQL that the
# options leave out (or miss what they keep): the configure stops until the set-up makes it anew.
file(STRINGS "${KEMBRO_SQLITE_DIR}/OPTIONS" kembro_sqlite_made_with LIMIT_COUNT 1)
list(JOIN KEMBRO_SQLITE_OPTIONS " " kembro_sqlite_wanted)
if(NOT kembro_sqlite_made_with STREQUAL kembro_sqlite_wanted)
  message(FATAL_ERROR "SQLite's amalgamation in ${KEMBRO_SQLITE_DIR} was made with other options "
                      "than cmake/sqlite.cmake names: run scripts/setup")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${KEMBRO_SQLITE_DIR}/OPTIONS")
if(WIN32)
  # The Windows XP API level of the product (kembro.cmake): without it the VFS takes Vista's
  # functions (GetTickCount64, CreateFile2 and the like) into the import table.
  target_compile_definitions(kembro_sqlite PRIVATE _WIN32_WINNT=0x0501 WINVER=0x0501)
  target_compile_options(kembro_sqlite PRIVATE ${KEMBRO_SMALL_FLAGS})
else()
  # bm25() and the query planner take log() and friends from libm.
  target_link_libraries(kembro_sqlite INTERFACE m)
  if(KEMBRO_SANITIZE)
    target_compile_options(kembro_sqlite PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                           -fno-sanitize-recover=undefined)
  endif()
endif()
