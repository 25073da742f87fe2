// The game's file calls that meet the browser's storage (Module.page.savedGames,
// web/site/saved_games.js). They are the calls that the POSIX save and load
// make, in their order (files/posix_safe_file.cpp, files/posix_new_file.cpp say
// so where they make them); a change there must be made here too. Each waits,
// under Asyncify, for the page:
// - a stat of a saved game's path first reads that one file fresh from the
//   store, so a game saved in another tab loads at once;
// - a rename onto a saved game's name stores the renamed file's bytes under the
//   name in one transaction and renames only once it has committed; a save's
//   success line therefore comes after the commit, and its temporary name never
//   reaches the store; a failed commit fails the rename and the save;
// - fsync stores a saved game written in place, does nothing for a temporary
//   file or the folder, and fails outside the folder, which nothing keeps.
//   Emscripten's own fd_sync reports a failed sync as success.
// A store that refuses fails the call with the page's code for it (store.js
// errorCodeOf): ENOSPC when the store is full, so the save fails for that
// reason, else EIO.
//
// The two kinds of call report errors with opposite signs, as Emscripten 3.1.6
// has them: __syscall_* return a negative errno (musl's __syscall_ret negates
// it back), fd_sync is a WASI call and returns the errno itself (musl's
// __wasi_syscall_ret stores it as it is). Hence -errno in stat and rename,
// errno in fd_sync.
mergeInto(LibraryManager.library, {
  // The errno of a failure the page reports.
  $savedGamesPageErrno: function(error) {
    return error && error.code === 'ENOSPC' ? {{{ cDefine('ENOSPC') }}} : {{{ cDefine('EIO') }}};
  },

  $savedGamesErrno: function(work) {
    try {
      return work();
    } catch (e) {
      if (typeof FS == 'undefined' || !(e instanceof FS.ErrnoError)) throw e;
      return -e.errno;
    }
  },

  __syscall_stat64__deps: ['$SYSCALLS', '$FS', '$savedGamesErrno'],
  __syscall_stat64__sig: 'iii',
  __syscall_stat64: function(path, buf) {
    var name = SYSCALLS.getStr(path);
    var stat = function() {
      return savedGamesErrno(function() { return SYSCALLS.doStat(FS.stat, name, buf); });
    };
    return Asyncify.handleSleep(function(wakeUp) {
      var fresh = Module.page.savedGames.refresh(SYSCALLS.calculateAt(-100, name, true));
      if (!fresh) {
        wakeUp(stat());
        return;
      }
      fresh.then(function() { wakeUp(stat()); });
    });
  },

  __syscall_rename__deps: ['$SYSCALLS', '$FS', '$savedGamesErrno', '$savedGamesPageErrno'],
  __syscall_rename__sig: 'iii',
  __syscall_rename: function(oldpath, newpath) {
    var from, to;
    var failed = savedGamesErrno(function() {
      from = SYSCALLS.calculateAt(-100, SYSCALLS.getStr(oldpath));
      to = SYSCALLS.calculateAt(-100, SYSCALLS.getStr(newpath));
      return 0;
    });
    if (failed) return failed;
    var rename = function() {
      return savedGamesErrno(function() {
        FS.rename(from, to);
        return 0;
      });
    };
    return Asyncify.handleSleep(function(wakeUp) {
      var stored = Module.page.savedGames.beforeRename(from, to);
      if (!stored) {
        wakeUp(rename());
        return;
      }
      stored.then(function() { wakeUp(rename()); }, function(e) { wakeUp(-savedGamesPageErrno(e)); });
    });
  },

  fd_sync__deps: ['$SYSCALLS', '$savedGamesPageErrno'],
  fd_sync__sig: 'ii',
  fd_sync: function(fd) {
    var stream;
    try {
      stream = SYSCALLS.getStreamFromFD(fd);
    } catch (e) {
      return e.errno;
    }
    return Asyncify.handleSleep(function(wakeUp) {
      Module.page.savedGames.sync(stream.path).then(function() { wakeUp(0); }, function(e) { wakeUp(savedGamesPageErrno(e)); });
    });
  },
});
