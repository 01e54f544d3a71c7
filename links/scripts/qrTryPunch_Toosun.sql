INSERT INTO 1=1 ([DateTime], UserId, DevID) VALUES (@Before, @Card, 0)
